#!/usr/bin/env bash
# Key to picture in the programs' real windows under Xvfb: key_sender presses
# a cursor key (Right and Left in turn) PRESSES times, each at a random moment
# of the program's frame, through the X server's test extension, and watches
# one window pixel in the X server's copy of the window until it changes: in
# fief the player's cell in the demo world's first room, in rove the walker's
# square, in mason the cursor's column in the status bar. Prints "key PROGRAM MS" a
# press, with "baseline-" in front for the older build.
#
#   bench/key_latency.sh BIN WORLD SOURCE TOOLS [BASELINE_BIN BASELINE_WORLD] [PRESSES]
#     as bench/window_cpu.sh (the baseline's two may be ""); PRESSES (default
#     120) a program
set -uo pipefail
presses=${7:-120}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_cost/window_bench.sh" key_latency "$@"
[ -x "$tools/key_sender" ] || { echo "key_latency: no key_sender" >&2; exit 0; }

# press PREFIX NAME DIR PROGRAM X Y: the presses into one program, watching
# window pixel (X, Y), which the first Right and the Left after it change.
press() {
  local prefix=$1 name=$2 dir=$3 program=$4 x=$5 y=$6 wid
  [ -x "$program" ] || return 0
  xvfb_launch "$work/$name.out" sh -c "cd '$dir' && exec '$program'"
  if ! wid=$(xvfb_find_window "$XVFB_PID" 20); then
    echo "key_latency: $name showed no window" >&2; cat "$work/$name.out" >&2
    return 0
  fi
  sleep 2  # past the start-up and its fade
  "$tools/key_sender" latency "$wid" "$presses" "$x" "$y" Right Left |
    sed "s/^press /${prefix}key $name /" || cat "$work/$name.out" >&2
  kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
}

# every PREFIX BIN WORLD: each program of one build on fresh copies.
every() {
  local prefix=$1 b=$2 w=$3 dir
  dir=$(mktemp -d -p "$work")
  mkdir -p "$dir/rove"
  [ -n "$w" ] && [ -d "$w" ] && cp -r "$w" "$dir/fief" && press "$prefix" fief "$dir/fief" "$b/fief" 42 55
  press "$prefix" rove "$dir/rove" "$b/rove" 260 325
  [ -d "$worldSource" ] && cp -r "$worldSource" "$dir/mason" && press "$prefix" mason "$dir/mason" "$b/mason" 28 663
  rm -rf "$dir"
}

every "" "$bin" "$world"
[ -n "$baseBin" ] && every "baseline-" "$baseBin" "$baseWorld"
exit 0
