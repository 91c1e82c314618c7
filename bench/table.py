#!/usr/bin/env python3
"""The one table of bench/run: each figure beside the baseline measured in the
same run, their ratio and its target, from the results folder that bench/run
fills (Google Benchmark JSON files, memory.txt, idle.txt, machine.txt).

    bench/table.py RESULTS DOC

Prints the table and writes it, with the machine it was taken on, into DOC
between the two marker lines (the text around them is kept)."""
import glob
import json
import os
import sys

BEGIN = "<!-- figures: written by bench/run, do not edit by hand -->"
END = "<!-- end of figures -->"

# Figure, its benchmark, the baseline, its benchmark, the largest ratio wanted.
RATIOS = [
    ("pasteBlock 10 × 10", "pasteBlocks/tile10", "memcpy of its 10 rows", "copyRows/tile10", 1.2),
    ("pasteBlock 20 × 20", "pasteBlocks/cell20", "memcpy of its 20 rows", "copyRows/cell20", 1.2),
    ("rove drawView (81 blocks of 20 × 20)", "drawView", "memcpy of the same rows", "copyView", 1.2),
    ("tile map (640 blocks of 10 × 10)", "pasteBlocks/tileMap", "memcpy of the same rows", "copyRows/tileMap", None),
    ("conversion of 64 000 pixels to 32-bit", "pictureToRgb", "memcpy of 256 000 bytes", "memcpyPicture", 2.0),
    ("floodFill of the empty screen", "floodFill", "memset of 64 000 bytes", "memsetScreen", 6.0),
    ("mason redraw of the whole map", "masonRedrawAll", "fief drawPlayfield", "fiefDrawPlayfield", 1.5),
    ("fief frame on the demo world (actors, a projectile)", "fiefFrame", "cyclePalette alone", "cyclePalette",
     20.0),
    # A jump costs the same whatever the script's length: the label index.
    ("fief frame, 19 runaway actors jumping to the end of a 32 767-byte script", "runawayJumps/32767",
     "the same on a 4-byte script", "runawayJumps/4", 1.5),
    # The window's scaling of the converted picture at each presentation.
    ("window scaling to 960 × 720", "scaleTo/opening", "memcpy of 960 × 720 pixels", "copyOf/opening", None),
    ("window scaling to 1440 × 1080", "scaleTo/fullHd", "memcpy of 1440 × 1080 pixels", "copyOf/fullHd", None),
    ("window scaling to 1600 × 1000", "scaleTo/squareFullHd", "memcpy of 1600 × 1000 pixels",
     "copyOf/squareFullHd", None),
]

# Figures without a baseline: what they are, their benchmark.
PLAIN = [
    ("fief start-up to the end of the first frame, headless", "fiefStartUp"),
    ("mason plot and its redraw (cellsDrawn: cells drawn again)", "masonPlot"),
    ("mason open of the demo world's source (at most 50 ms)", "masonOpen"),
    ("mason save of the demo world: map.txt and five world files (at most 50 ms)", "masonSave"),
    ("mason play-test start to fief's first frame (fief's start + 10 ms at most)", "masonPlayTestStart"),
    ("fief start-up on the same world, for the play-test's figure", "fiefStartAlone"),
    ("fief actor pass: 19 actors stepping at random", "wandering"),
    ("fief actor pass: 19 endless turns scanning the map", "runawayTurns"),
]

# Share of a core in a window with no keys, below which each program should stay.
IDLE_TARGETS = {"rove": 1.0, "fief": 5.0, "limner": 5.0}
IDLE_WHAT = {
    "cycle_probe": "cycle_probe (presentation alone: every frame's colours changed)",
}


def load_benchmarks(results):
    """Median CPU time in ns and median items per second of every benchmark."""
    figures = {}
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    for path in sorted(glob.glob(os.path.join(results, "*.json"))):
        with open(path) as f:
            report = json.load(f)
        for b in report["benchmarks"]:
            if b.get("aggregate_name", "median") != "median":
                continue
            figures[b["run_name"]] = {
                "ns": b["cpu_time"] * scale[b["time_unit"]],
                "items": b.get("items_per_second"),
                "repetitions": b.get("repetitions", 1),
            }
    return figures


def load_lines(path, kind):
    """NAME → value from the lines "KIND NAME VALUE" of a file."""
    found = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0] == kind:
                    found[parts[1]] = float(parts[2])
    return found


def duration(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def markdown_table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def build(results):
    figures = load_benchmarks(results)
    memory = load_lines(os.path.join(results, "memory.txt"), "memory")
    idle = load_lines(os.path.join(results, "idle.txt"), "idle")
    xserver = load_lines(os.path.join(results, "idle.txt"), "xserver")

    ratio_rows = []
    for what, name, base_what, base_name, target in RATIOS:
        wanted = f"≤ {target:g} ×" if target else ""
        if name not in figures or base_name not in figures:
            ratio_rows.append([what, "not measured", base_what, "", "", wanted, "—" if target else ""])
            continue
        figure, base = figures[name]["ns"], figures[base_name]["ns"]
        ratio = figure / base
        verdict = ("met" if ratio <= target else "**missed**") if target else ""
        ratio_rows.append([what, duration(figure), base_what, duration(base), f"{ratio:.2f} ×", wanted, verdict])

    other_rows = []
    if "scriptOperations" in figures and figures["scriptOperations"]["items"]:
        ops = figures["scriptOperations"]["items"]
        other_rows.append(["fief script machine, busy script", f"{ops / 1e6:.1f} M operations/s", "", ""])
    for what, name in PLAIN:
        if name in figures:
            other_rows.append([what, duration(figures[name]["ns"]), "", ""])
    for name, kib in memory.items():
        other_rows.append([f"peak memory of {name}, headless", f"{kib / 1024:.1f} MiB", "", ""])
    for name, percent in idle.items():
        target = IDLE_TARGETS.get(name)
        label = IDLE_WHAT.get(name, name)
        server = f" (Xvfb {xserver[name]:.2f} %)" if name in xserver else ""
        other_rows.append([f"CPU with no keys in a window under Xvfb: {label}", f"{percent:.2f} % of a core{server}",
                           f"< {target:g} %" if target else "",
                           ("met" if percent < target else "**missed**") if target else ""])
    for name in IDLE_TARGETS:
        if name not in idle:
            other_rows.append([f"CPU with no keys in a window under Xvfb: {name}", "not measured",
                               f"< {IDLE_TARGETS[name]:g} %", "—"])

    lines = markdown_table(["figure", "time", "baseline (same run)", "time", "ratio", "target", ""], ratio_rows)
    lines.append("")
    lines += markdown_table(["figure", "value", "target", ""], other_rows)
    repetitions = max((f["repetitions"] for f in figures.values()), default=0)
    return lines, repetitions


def machine_lines(results):
    path = os.path.join(results, "machine.txt")
    with open(path) as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def write_doc(doc, lines, repetitions, machine):
    block = [BEGIN, ""]
    block += [f"- {line}" for line in machine]
    block.append(f"- times: median CPU time of {repetitions} interleaved repetitions of each benchmark")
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
    print("\n".join(machine))
    print()
    print("\n".join(lines))
    write_doc(doc, lines, repetitions, machine)


main()
