#!/usr/bin/env python3
"""Peak memory of each program of the suite under the headless host: the
largest resident set of a run with no keys, which starts the program and lets
it idle until the runner ends it.

    bench/peak_memory.py BIN [WORLD]

Prints one line "memory NAME KIB" a program the runner knows; fief runs in a
copy of WORLD and is left out without it."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def runner_programs(headless):
    # The runner's usage names its programs: "PROGRAM          rove | fief".
    usage = subprocess.run([headless], capture_output=True, text=True).stderr
    match = re.search(r"^\s+PROGRAM\s+(.+)$", usage, re.M)
    return [name.strip() for name in match.group(1).split("|")] if match else []


def peak_kib(command, cwd):
    with open(os.devnull, "wb") as quiet:
        child = subprocess.Popen(command, cwd=cwd, stdout=quiet, stderr=quiet)
        _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss  # kibibytes on Linux


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    world = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    headless = os.path.join(bin_dir, "headless")
    for name in runner_programs(headless):
        with tempfile.TemporaryDirectory() as work:
            run_dir = os.path.join(work, "run")
            if name == "fief":
                if not world or not os.path.isdir(world):
                    continue
                shutil.copytree(world, run_dir)
            else:
                os.mkdir(run_dir)
            print(f"memory {name} {peak_kib([headless, name, '--out', work], run_dir)}")


main()
