#!/usr/bin/env python3
"""The tables of bench/run: each figure beside its floor measured in the same
run, their ratio and its target, every time with its spread; the window
figures of this build beside those of an older one measured in turn with it;
the time from a key to its picture. Read from the results folder that bench/run
fills (Google Benchmark JSON files, memory.txt, window.txt, key.txt,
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
    # A frame whose colours turn: only the rows showing a changed colour (or
    # drawn again) are converted, against converting every row as before.
    ("presentation of a frame of cycled colours (90 of 200 rows show them, 33 rows drawn again)",
     "showCycledFrame", "the whole picture converted", "pictureToRgb", None),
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
    # Its floor writes the same window pixels and reads nothing (the scaler
    # reads a tenth of what it writes).
    ("window scaling to 960 × 720", "scaleTo/opening", "memset of its 960 × 720 pixels", "memsetOf/opening", 1.5),
    ("window scaling to 1440 × 1080", "scaleTo/fullHd", "memset of its 1440 × 1080 pixels", "memsetOf/fullHd",
     None),
    ("window scaling to 1600 × 1000", "scaleTo/squareFullHd", "memset of its 1600 × 1000 pixels",
     "memsetOf/squareFullHd", None),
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

# The window: the programs and what they are measured with.
WINDOW_RUNS = [("rove", ("idle", "keys")), ("fief", ("idle", "keys")), ("limner", ("idle", "keys")),
               ("mason", ("idle", "keys", "drag")), ("cycle_probe", ("idle",))]
WINDOW_WHAT = {"cycle_probe": "cycle_probe (every frame's colours changed, every row presented)"}
MODE_WHAT = {"idle": "no keys", "keys": "a key every 100 ms", "drag": "a pointer drag"}
FRAMES_PER_SECOND = 25
FLOOR = "floor320"  # the bare client sending as many rows a frame as fief's demo does
ANSWER = "answer"  # the bare client answering the same keys and drag with the rows they change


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


def load_window(path):
    """(prefix, mode, name) → [(program %, X server %, wake-ups a second)], and
    (prefix, name) → [peak KiB]."""
    cpu, memory = {}, {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                kind = parts[0] if parts else ""
                prefix = "baseline-" if kind.startswith("baseline-") else ""
                kind = kind[len(prefix):]
                if kind == "cpu" and len(parts) == 6:
                    cpu.setdefault((prefix, parts[1], parts[2]), []).append(tuple(map(float, parts[3:])))
                elif kind == "windowmemory" and len(parts) == 3:
                    memory.setdefault((prefix, parts[1]), []).append(float(parts[2]))
    return cpu, memory


def window_table(results, figures):
    cpu, memory = load_window(os.path.join(results, "window.txt"))
    have_base = any(k[0] for k in cpu)
    # Program and X server together: what the window costs the machine.
    both = {k: [p + x for p, x, _ in v] for k, v in cpu.items()}
    wakes = {k: [w for _, _, w in v] for k, v in cpu.items()}
    med = lambda values: statistics.median(values) if values else None

    def cell(values, unit, digits=2):
        if not values:
            return "not measured"
        return f"{statistics.median(values):.{digits}f}{unit}" + spread(cv_of(values))

    def ratio(a, b):
        return f"{a / b:.2f} ×" if a is not None and b else ""

    def verdict(ok):
        return "met" if ok else "**missed**"

    rows = []
    floor = med(both.get(("", "idle", FLOOR), []))
    for name, modes in WINDOW_RUNS:
        label = WINDOW_WHAT.get(name, name)
        idle = med(both.get(("", "idle", name), []))
        for mode in modes:
            now, old = both.get(("", mode, name), []), both.get(("baseline-", mode, name), [])
            if not now and not old:
                continue
            wanted, met = "", None
            if mode == "idle" and name == "fief" and floor and now:
                wanted, met = "≤ 1.3 × the bare client", med(now) <= 1.3 * floor
            elif mode == "keys" and name == "fief" and idle and now:
                wanted = "≤ 1.3 × idle and ≤ 0.5 × the older build"
                met = med(now) <= 1.3 * idle and (not old or med(now) <= 0.5 * med(old))
            elif mode != "idle" and name in ("rove", "limner", "mason") and idle and now:
                wanted, met = "≤ 1.3 × idle", med(now) <= 1.3 * idle
            extra = ""
            # What the keys or the drag add to the bare client (its X server's
            # delivery included): the least they can add to any program.
            answered = med(both.get(("", mode, ANSWER), []))
            unanswered = med(both.get(("", "idle", ANSWER), []))
            least = answered - unanswered if answered is not None and unanswered is not None else None
            if mode != "idle" and idle and now:
                extra = f" ({med(now) / idle:.2f} × idle"
                if least is not None:
                    extra += f"; the bare client's extra alone makes {(idle + least) / idle:.2f} ×"
                extra += ")"
            elif mode == "idle" and name == "fief" and floor and now:
                extra = f" ({med(now) / floor:.2f} × the bare client)"
            rows.append([f"{label}, {MODE_WHAT[mode]}: program + X server", cell(now, " %") + extra,
                         cell(old, " %") if have_base else "", ratio(med(now), med(old)), wanted,
                         verdict(met) if met is not None else ""])
            wnow, wold = wakes.get(("", mode, name), []), wakes.get(("baseline-", mode, name), [])
            wanted, met = "", None
            if name in ("fief", "limner") and mode in ("idle", "keys") and wnow:
                limit = 30 if mode == "idle" else 40
                wanted, met = f"≤ {limit}", med(wnow) <= limit
            rows.append([f"… wake-ups a second", cell(wnow, "", 0), cell(wold, "", 0) if have_base else "",
                         ratio(med(wnow), med(wold)), wanted, verdict(met) if met is not None else ""])
    for key, what in ((FLOOR, "fief's rows"), ("floor720", "all 720 rows")):
        values = both.get(("", "idle", key), [])
        if values:
            rows.append([f"floor: a bare X client sending {what} a frame through shared memory, program + X server",
                         cell(values, " %"), "", "", "", ""])
            rows.append(["… wake-ups a second", cell(wakes.get(("", "idle", key), []), "", 0), "", "", "", ""])
    for mode in ("idle", "keys", "drag"):
        values = both.get(("", mode, ANSWER), [])
        if values:
            rows.append([f"floor: a bare X client answering {MODE_WHAT[mode]} with the rows they change "
                         "(34 a key, 100 a frame of the drag), program + X server", cell(values, " %"), "", "", "", ""])
    now, old = both.get(("", "idle", "cycle_probe"), []), both.get(("baseline-", "idle", "cycle_probe"), [])
    per_frame = lambda values: [v / 100 * 1e9 / FRAMES_PER_SECOND for v in values]
    if now:
        scaled = figures.get("scaleTo/opening")
        warm = f"; the scaler alone, warm: {duration(scaled['ns'])}" if scaled else ""
        rows.append([f"a frame of cycle_probe in the window, program + X server (a whole presentation{warm})",
                     duration(statistics.median(per_frame(now))) + spread(cv_of(now)),
                     duration(statistics.median(per_frame(old))) + spread(cv_of(old)) if old else "",
                     ratio(med(now), med(old)), "", ""])
    for (prefix, name), values in memory.items():
        if prefix or name.startswith("floor") or name == ANSWER:
            continue
        old = memory.get(("baseline-", name), [])
        rows.append([f"peak memory in a window: {name}", f"{statistics.median(values) / 1024:.1f} MiB",
                     f"{statistics.median(old) / 1024:.1f} MiB" if old else "",
                     ratio(med(values), med(old)), "", ""])
    for name, kib in load_runs(os.path.join(results, "memory.txt"), "memory").items():
        rows.append([f"peak memory headless: {name}", f"{kib[0] / 1024:.1f} MiB", "", "", "", ""])
    header = ["figure", "this build", "older build (same run)" if have_base else "", "ratio", "target", ""]
    return markdown_table(header, rows)


def key_table(results):
    path = os.path.join(results, "key.txt")
    rows = []
    for prefix, build in (("key", "this build"), ("baseline-key", "older build")):
        for name in ("fief", "rove", "mason"):
            presses = []
            if os.path.exists(path):
                with open(path) as f:
                    presses = [float(p[2]) for p in (line.split() for line in f) if p[:2] == [prefix, name]]
            if not presses:
                continue
            median, p90 = statistics.median(presses), percentile(presses, 0.9)
            met = ""
            if prefix == "key" and name == "fief":
                met = "met" if median <= 24 and p90 <= 42 else "**missed**"
            rows.append([f"{name}, {build}, {len(presses)} presses", f"{median:.1f} ms", f"{p90:.1f} ms",
                         f"{max(presses):.1f} ms", "median ≤ 24 ms, p90 ≤ 42 ms" if name == "fief" else "", met])
    if not rows:
        return []
    return markdown_table(["key to picture", "median", "p90", "max", "target", ""], rows)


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
    runs = max((len(v) for v in load_window(os.path.join(results, "window.txt"))[0].values()), default=0)
    print("\n".join(machine))
    print()
    print("\n".join(lines))
    write_doc(doc, lines, repetitions, machine, runs)


main()
