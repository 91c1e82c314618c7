#!/usr/bin/env bash
# CPU time of the programs in a real window under Xvfb, with no keys, once they
# have settled: the share of one core the process used over a few seconds, read
# from its own user and system time in /proc/PID/stat.
#
#   bench/idle_cpu.sh BIN [WORLD]   BIN: the build's bin folder; WORLD: fief's
#                                   demo world folder (fief is skipped without it)
#
# Prints two lines a program, "idle NAME PERCENT" and "xserver NAME PERCENT"
# (the X server's share of a core meanwhile); programs that are not built
# are left out, and nothing is measured when Xvfb is not installed.
set -uo pipefail
bin=$(cd "$1" && pwd)
world=${2:-}
here="$(cd "$(dirname "$0")" && pwd)"
settle=${IDLE_SETTLE_SECONDS:-3}   # start-up and fades are over by then
span=${IDLE_SPAN_SECONDS:-15}      # the times count in 10 ms ticks: 0.07 % of a core over 15 s

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "idle_cpu: Xvfb or xdotool is not installed; the window figures are skipped" >&2
  exit 0
fi
source "$here/../tests/e2e/lib/xvfb.sh"
work=$(mktemp -d)
cleanup() { xvfb_stop; rm -rf "$work"; }
xvfb_start || { echo "idle_cpu: Xvfb did not start; the window figures are skipped" >&2; exit 0; }
trap cleanup EXIT
ticksPerSecond=$(getconf CLK_TCK)

# User plus system time of PID in clock ticks (fields 14 and 15, counted
# after the command name, which is in parentheses).
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat") || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $(( fields[11] + fields[12] ))
}

# measure NAME DIR PROGRAM: starts PROGRAM in DIR, waits for its window and
# for it to settle, and prints its share of a core over the span.
measure() {
  local name=$1 dir=$2 program=$3 wid t0 t1 s0 s1
  [ -x "$program" ] || return 0
  (cd "$dir" && exec "$program") >"$work/$name.out" 2>&1 &
  XVFB_PID=$!
  if ! wid=$(xvfb_find_window "$XVFB_PID" 20); then
    echo "idle_cpu: $name showed no window" >&2; cat "$work/$name.out" >&2
    kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    return 0
  fi
  sleep "$settle"
  t0=$(cpu_ticks "$XVFB_PID"); x0=$(cpu_ticks "$XVFB_SERVER_PID"); s0=$(date +%s.%N)
  sleep "$span"
  t1=$(cpu_ticks "$XVFB_PID"); x1=$(cpu_ticks "$XVFB_SERVER_PID"); s1=$(date +%s.%N)
  kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
  if [ -z "$t0" ] || [ -z "$t1" ]; then
    echo "idle_cpu: $name ended before it was measured" >&2; cat "$work/$name.out" >&2
    return 0
  fi
  # The X server's time too: what the program hands it to show is copied there.
  awk -v n="$name" -v d=$((t1 - t0)) -v x=$((x1 - x0)) -v hz="$ticksPerSecond" -v s0="$s0" -v s1="$s1" \
    'BEGIN { printf "idle %s %.2f\nxserver %s %.2f\n", n, 100 * d / hz / (s1 - s0), n, 100 * x / hz / (s1 - s0) }'
}

mkdir -p "$work/rove" "$work/limner"
measure rove "$work/rove" "$bin/rove"
# fief plays a copy of the world, which it may write to.
[ -n "$world" ] && [ -d "$world" ] && cp -r "$world" "$work/fief" && measure fief "$work/fief" "$bin/fief"
measure limner "$work/limner" "$bin/limner"
# Not a program of the suite: a picture whose colours turn every frame, the
# cost of presenting 25 changed pictures a second.
measure cycle_probe "$work" "$bin/cycle_probe"
exit 0
