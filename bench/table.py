#!/usr/bin/env python3
"""The tables of bench/run: each figure beside its floor measured in the same
run, their ratio and its target, every time with its spread; the window
figures of this build beside those of an older one measured in turn with it;
the time from a key to its picture. Read from the results folder that bench/run
fills (Google Benchmark JSON files, memory.txt, idle.txt, key.txt,
machine.txt, baseline.txt).

    bench/table.py RESULTS DOC

Prints the tables and writes them, with the machine they were taken on, into
DOC between the two marker lines (the text around them is kept)."""
import glob
import json
import os
import statistics
import sys

BEGIN = "<!-- figures: written by bench/run, do not edit by hand -->"
END = "<!-- end of figures -->"

# Figure, its benchmark, its floor, the floor's benchmark, the largest ratio wanted.
RATIOS = [
    ("pasteBlock 10 × 10", "pasteBlocks/tile10", "rows of a fixed size", "copyFixedRows/tile10", None),
    ("pasteBlock 20 × 20", "pasteBlocks/cell20", "rows of a fixed size", "copyFixedRows/cell20", None),
    ("rove drawView (81 blocks of 20 × 20)", "drawView", "rows of a fixed size", "copyViewFixed", None),
    ("tile map (640 blocks of 10 × 10)", "pasteBlocks/tileMap", "rows of a fixed size", "copyFixedRows/tileMap",
     None),
    ("tile map as one memcpy a row (as a paste copies)", "copyRows/tileMap", "rows of a fixed size",
     "copyFixedRows/tileMap", None),
    ("conversion of 64 000 pixels to 32-bit", "pictureToRgb", "scalar table lookup", "scalarLookup", None),
    ("conversion of 64 000 pixels to 32-bit", "pictureToRgb", "its memory traffic (64 000 bytes read, "
     "256 000 written)", "pictureTraffic", None),
    ("floodFill of the empty screen", "floodFill", "memset of 64 000 bytes", "memsetScreen", 6.0),
    ("mason redraw of the whole map", "masonRedrawAll", "fief drawPlayfield", "fiefDrawPlayfield", 1.5),
    # The script editor's text: a key typed mid-text and undone, against the
    # two memmoves of the text after it that a flat array cannot avoid.
    ("script editor: a key typed and undone, 6 KiB text", "typeAndUndo/6144", "two memmoves of its tail",
     "tailMoves/6144", 5.0),
    ("script editor: a key typed and undone, 256 KiB text (its capacity)", "typeAndUndo/262144",
     "two memmoves of its tail", "tailMoves/262144", 5.0),
    ("mason check of the demo world's scripts.txt as one types (6 KB: assembler and check)",
     "checkScriptText/text:0", "a plain pass over its lines", "scriptLines/text:0", None),
    ("mason check of 256 scripts (195 KB: assembler and check)", "checkScriptText/text:1",
     "a plain pass over its lines", "scriptLines/text:1", None),
    ("fief frame on the demo world (actors, a projectile)", "fiefFrame", "cyclePalette alone", "cyclePalette",
     20.0),
    # A jump costs the same whatever the script's length: the label index.
    ("fief frame, 19 runaway actors jumping to the end of a 32 767-byte script", "runawayJumps/32767",
     "the same on a 4-byte script", "runawayJumps/4", 1.5),
    # The scaling of a whole picture, warm in a loop; the window scales only
    # the rows that changed (see the presentation in the window below).
    ("window scaling to 960 × 720", "scaleTo/opening", "memcpy of 960 × 720 pixels", "copyOf/opening", None),
    ("window scaling to 1440 × 1080", "scaleTo/fullHd", "memcpy of 1440 × 1080 pixels", "copyOf/fullHd", None),
    ("window scaling to 1600 × 1000", "scaleTo/squareFullHd", "memcpy of 1600 × 1000 pixels",
     "copyOf/squareFullHd", None),
]

# Figures without a floor: what they are, their benchmark, the longest time wanted (ns).
PLAIN = [
    ("fief start-up to the end of the first frame, headless", "fiefStartUp", None),
    ("mason plot and its redraw (cellsDrawn: cells drawn again)", "masonPlot", None),
    ("mason cursor key: the command, the status bar's note, the redraw", "masonCursorKey", None),
    ("mason status bar's note of the check's rules the map breaks", "masonMapNote", None),
    ("mason open of the demo world's source", "masonOpen", 50e6),
    # The script editor runs the check when no key waits: within a frame, typing never waits for it.
    ("mason check of 256 scripts (195 KB), one frame at most", "checkScriptText/text:1", 40e6),
    ("mason check of the same with an error at its end (the assembler alone)", "checkScriptText/text:2", None),
    ("mason script editor: define names gathered again, 22 lines painted", "gatherAndPaint", None),
    ("mason save of the demo world: map.txt and five world files", "masonSave", 50e6),
    ("mason play-test start to fief's first frame (fief's start + 10 ms at most)", "masonPlayTestStart", None),
    ("fief start-up on the same world, for the play-test's figure", "fiefStartAlone", None),
    ("fief actor pass: 19 actors stepping at random", "wandering", None),
    ("fief actor pass: 19 endless turns scanning the map", "runawayTurns", None),
    ("fief frame of 19 runaway actors jumping to a label, script of 4 bytes", "runawayJumps/4", None),
    ("fief frame of 19 runaway actors jumping to a label at the end of 32 767 bytes", "runawayJumps/32767",
     40e6),
]

# The window, programs with no keys: what, target as (ratio to the older
# build, or share of a core), either of which meets it.
WINDOW_CPU = [
    ("fief", "≤ 0.5 × or ≤ 2 %", 0.5, 2.0),
    ("rove", "≤ 1 × or < 1 %", 1.0, 1.0),
    ("limner", "≤ 1 × or < 5 %", 1.0, 5.0),
    ("cycle_probe", "≤ 3 %", None, 3.0),
]
WINDOW_WHAT = {"cycle_probe": "cycle_probe (every frame's colours changed, every row presented)"}
FRAMES_PER_SECOND = 25


def load_benchmarks(results):
    """Median CPU time in ns, its coefficient of variation and median items per
    second of every benchmark."""
    figures = {}
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    for path in sorted(glob.glob(os.path.join(results, "*.json"))):
        with open(path) as f:
            report = json.load(f)
        for b in report["benchmarks"]:
            kind = b.get("aggregate_name", "median")
            entry = figures.setdefault(b["run_name"], {"repetitions": b.get("repetitions", 1)})
            if kind == "median":
                entry["ns"] = b["cpu_time"] * scale[b["time_unit"]]
                entry["items"] = b.get("items_per_second")
            elif kind == "cv":
                entry["cv"] = b["cpu_time"]
    return {name: f for name, f in figures.items() if "ns" in f}


def load_runs(path, kind):
    """NAME → every value of the lines "KIND NAME VALUE" of a file, in order."""
    found = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0] == kind:
                    found.setdefault(parts[1], []).append(float(parts[2]))
    return found


def cv_of(values):
    if len(values) < 2 or statistics.mean(values) == 0:
        return None
    return statistics.stdev(values) / statistics.mean(values)


def spread(cv):
    return "" if cv is None else f" (cv {100 * cv:.0f} %)"


def duration(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def percentile(values, p):
    ordered = sorted(values)
    k = (len(ordered) - 1) * p
    low = int(k)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (k - low)


def markdown_table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def ratio_table(figures):
    rows = []
    for what, name, base_what, base_name, target in RATIOS:
        wanted = f"≤ {target:g} ×" if target else ""
        if name not in figures or base_name not in figures:
            rows.append([what, "not measured", base_what, "", "", wanted, "—" if target else ""])
            continue
        f, b = figures[name], figures[base_name]
        ratio = f["ns"] / b["ns"]
        verdict = ("met" if ratio <= target else "**missed**") if target else ""
        rows.append([what, duration(f["ns"]) + spread(f.get("cv")), base_what, duration(b["ns"]) + spread(b.get("cv")),
                     f"{ratio:.2f} ×", wanted, verdict])
    return markdown_table(["figure", "time", "floor (same run)", "time", "ratio", "target", ""], rows)


def window_table(results, figures):
    idle_path = os.path.join(results, "idle.txt")
    kinds = {k: load_runs(idle_path, k) for k in ("idle", "xserver", "windowmemory")}
    base = {k: load_runs(idle_path, "baseline-" + k) for k in kinds}
    have_base = any(base["idle"].values())

    def cell(values, unit):
        if not values:
            return "not measured"
        return f"{statistics.median(values):.2f}{unit}" + spread(cv_of(values))

    rows = []
    for name, wanted, ratio_target, share_target in WINDOW_CPU:
        label = WINDOW_WHAT.get(name, name)
        now, old = kinds["idle"].get(name, []), base["idle"].get(name, [])
        ratio = statistics.median(now) / statistics.median(old) if now and old and statistics.median(old) else None
        verdict = ""
        if now:
            met = statistics.median(now) <= share_target or (ratio is not None and ratio_target is not None
                                                             and ratio <= ratio_target)
            verdict = "met" if met else "**missed**"
        rows.append([f"CPU with no keys: {label}", cell(now, " %"), cell(old, " %") if have_base else "",
                     f"{ratio:.2f} ×" if ratio else "", wanted, verdict])
        xnow, xold = kinds["xserver"].get(name, []), base["xserver"].get(name, [])
        xratio = statistics.median(xnow) / statistics.median(xold) if xnow and xold and statistics.median(xold) else None
        xwanted, xverdict = ("≤ 1 % (with fief ≤ 2 %)", "") if name == "fief" else ("", "")
        if name == "fief" and xnow:
            xverdict = "met" if statistics.median(xnow) <= 1.0 else "**missed**"
        rows.append([f"… Xvfb meanwhile", cell(xnow, " %"), cell(xold, " %") if have_base else "",
                     f"{xratio:.2f} ×" if xratio else "", xwanted, xverdict])
    # The presentation as it runs: the probe presents every row of every frame.
    now, old = kinds["idle"].get("cycle_probe", []), base["idle"].get("cycle_probe", [])
    per_frame = lambda values: [v / 100 * 1e9 / FRAMES_PER_SECOND for v in values]
    if now:
        scaled = figures.get("scaleTo/opening")
        warm = f"; the scaler alone, warm: {duration(scaled['ns'])}" if scaled else ""
        rows.append([f"a frame of cycle_probe in the window, all its CPU (a whole presentation{warm})",
                     duration(statistics.median(per_frame(now))) + spread(cv_of(now)),
                     duration(statistics.median(per_frame(old))) + spread(cv_of(old)) if old else "",
                     f"{statistics.median(now) / statistics.median(old):.2f} ×" if old else "", "", ""])
    for name, values in kinds["windowmemory"].items():
        old = base["windowmemory"].get(name, [])
        rows.append([f"peak memory in a window: {name}", f"{statistics.median(values) / 1024:.1f} MiB",
                     f"{statistics.median(old) / 1024:.1f} MiB" if old else "",
                     f"{statistics.median(values) / statistics.median(old):.2f} ×" if old else "", "", ""])
    for name, kib in load_runs(os.path.join(results, "memory.txt"), "memory").items():
        rows.append([f"peak memory headless: {name}", f"{kib[0] / 1024:.1f} MiB", "", "", "", ""])
    header = ["figure", "this build", "older build (same run)" if have_base else "", "ratio", "target", ""]
    return markdown_table(header, rows)


def key_table(results):
    path = os.path.join(results, "key.txt")
    rows = []
    for prefix, build in (("key", "this build"), ("baseline-key", "older build")):
        presses = []
        if os.path.exists(path):
            with open(path) as f:
                presses = [list(map(float, line.split()[1:])) for line in f if line.split()[:1] == [prefix]]
        if not presses:
            continue
        total = [p[0] for p in presses]
        wait = [p[1] for p in presses]
        answer = [p[2] for p in presses]
        median, p90 = statistics.median(total), percentile(total, 0.9)
        rows.append([f"{build}, {len(presses)} presses", f"{median:.1f} ms", f"{p90:.1f} ms", f"{max(total):.1f} ms",
                     f"{statistics.median(wait):.1f} ms", f"{statistics.median(answer):.1f} ms",
                     f"{percentile(answer, 0.9):.1f} ms",
                     ("met" if median <= 40 and p90 <= 45 else "**missed**") if prefix == "key" else ""])
    if not rows:
        return []
    return markdown_table(["key to picture", "median", "p90", "max", "event to the frame's read (median)",
                           "read to picture (median)", "(p90)", "median ≤ 40 ms, p90 ≤ 45 ms"], rows)


def plain_table(figures):
    rows = []
    if "scriptOperations" in figures and figures["scriptOperations"].get("items"):
        f = figures["scriptOperations"]
        rows.append(["fief script machine, busy script", f"{f['items'] / 1e6:.1f} M operations/s" +
                     spread(f.get("cv")), "", ""])
    for what, name, target in PLAIN:
        if name in figures:
            f = figures[name]
            verdict = ("met" if f["ns"] <= target else "**missed**") if target else ""
            rows.append([what, duration(f["ns"]) + spread(f.get("cv")), f"≤ {duration(target)}" if target else "",
                         verdict])
    return markdown_table(["figure", "value", "target", ""], rows)


def build(results):
    figures = load_benchmarks(results)
    lines = ratio_table(figures) + [""] + plain_table(figures) + [""] + window_table(results, figures)
    keys = key_table(results)
    if keys:
        lines += [""] + keys
    repetitions = max((f["repetitions"] for f in figures.values()), default=0)
    return lines, repetitions


def machine_lines(results):
    lines = []
    with open(os.path.join(results, "machine.txt")) as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    baseline = os.path.join(results, "baseline.txt")
    if os.path.exists(baseline):
        with open(baseline) as f:
            lines.append(f"older build: commit {f.read().strip()}, its window figures taken in turn with these")
    return lines


def write_doc(doc, lines, repetitions, machine, runs):
    block = [BEGIN, ""]
    block += [f"- {line}" for line in machine]
    block.append(f"- times: median CPU time of {repetitions} interleaved repetitions of each benchmark, "
                 "cv their coefficient of variation")
    if runs:
        block.append(f"- window: median of {runs} runs of each program, cv across them")
    block += [""] + lines + ["", END]
    text = ""
    if os.path.exists(doc):
        with open(doc) as f:
            text = f.read()
    if BEGIN in text and END in text:
        before, rest = text.split(BEGIN, 1)
        after = rest.split(END, 1)[1]
        text = before + "\n".join(block) + after
    else:
        text = "# Performance\n\n" + "\n".join(block) + "\n" + text
    with open(doc, "w") as f:
        f.write(text)


def main():
    results, doc = sys.argv[1], sys.argv[2]
    lines, repetitions = build(results)
    machine = machine_lines(results)
    runs = max((len(v) for v in load_runs(os.path.join(results, "idle.txt"), "idle").values()), default=0)
    print("\n".join(machine))
    print()
    print("\n".join(lines))
    write_doc(doc, lines, repetitions, machine, runs)


main()
