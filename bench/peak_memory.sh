#!/usr/bin/env bash
# Peak memory of each program of the suite under the headless host: the largest
# resident set of a run with no keys, which starts the program and lets it idle
# until the runner ends it. Measured by GNU time, whose own few pages are all
# that is counted besides the program (a run started from a larger process
# would count that process's pages too).
#
#   bench/peak_memory.sh BIN [WORLD]   BIN: the build's bin folder; WORLD:
#                                      fief's demo world (fief is left out without it)
#
# Prints one line "memory NAME KIB" a program the runner knows.
set -uo pipefail
bin=$(cd "$1" && pwd)
world=${2:-}
if [ ! -x /usr/bin/time ]; then
  echo "peak_memory: GNU time (/usr/bin/time) is not installed; the memory figures are skipped" >&2
  exit 0
fi
# The runner's usage names its programs: "  PROGRAM          rove | fief".
programs=$("$bin/headless" 2>&1 | sed -n 's/^ *PROGRAM  *//p' | tr -d '|')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in $programs; do
  run="$work/$name"
  if [ "$name" = fief ]; then
    [ -n "$world" ] && [ -d "$world" ] || continue
    cp -r "$world" "$run"  # fief plays a copy of the world, which it may write to
  else
    mkdir -p "$run"
  fi
  kib=$(cd "$run" && /usr/bin/time -f '%M' -o "$work/$name.kib" "$bin/headless" "$name" --out "$run" \
    >/dev/null 2>&1; cat "$work/$name.kib")
  echo "memory $name ${kib##*$'\n'}"
done
