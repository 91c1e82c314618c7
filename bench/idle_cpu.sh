#!/usr/bin/env bash
# CPU time and peak memory of the programs in a real window under Xvfb, with
# no keys, once they have settled: the share of one core the process used over
# a span, read from its own user and system time in /proc/PID/stat, the X
# server's share meanwhile, and the process's largest resident set (VmHWM).
#
#   bench/idle_cpu.sh BIN WORLD [BASELINE_BIN BASELINE_WORLD]
#     BIN: the build's bin folder; WORLD: fief's demo world folder (fief is
#     skipped when it is not there); BASELINE_BIN, BASELINE_WORLD: the same of
#     an older build, measured in turn with this one, run for run, so that both
#     meet the same load of the machine
#
# Prints for every run of every program "idle NAME PERCENT", "xserver NAME
# PERCENT" and "windowmemory NAME KIB", each with "baseline-" in front for the
# older build. IDLE_RUNS runs (default 3) of IDLE_SPAN_SECONDS (default 10)
# each; programs that are not built are left out, and nothing is measured when
# Xvfb is not installed.
set -uo pipefail
bin=$(cd "$1" && pwd)
world=${2:-}
baseBin=${3:+$(cd "$3" && pwd)}
baseWorld=${4:-}
here="$(cd "$(dirname "$0")" && pwd)"
settle=${IDLE_SETTLE_SECONDS:-3}  # start-up and fades are over by then
span=${IDLE_SPAN_SECONDS:-10}     # the times count in 10 ms ticks: 0.1 % of a core over 10 s
runs=${IDLE_RUNS:-3}

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "idle_cpu: Xvfb or xdotool is not installed; the window figures are skipped" >&2
  exit 0
fi
source "$here/../tests/e2e/lib/xvfb.sh"
export SDL_VIDEODRIVER=x11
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

# measure PREFIX NAME DIR PROGRAM: starts PROGRAM in DIR, waits for its window
# and for it to settle, and prints its figures over the span.
measure() {
  local prefix=$1 name=$2 dir=$3 program=$4 wid t0 t1 s0 s1 kib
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
  kib=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$XVFB_PID/status" 2>/dev/null)
  kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
  if [ -z "$t0" ] || [ -z "$t1" ]; then
    echo "idle_cpu: $name ended before it was measured" >&2; cat "$work/$name.out" >&2
    return 0
  fi
  # The X server's time too: what the program hands it to show is copied there.
  awk -v p="$prefix" -v n="$name" -v d=$((t1 - t0)) -v x=$((x1 - x0)) -v hz="$ticksPerSecond" \
      -v s0="$s0" -v s1="$s1" -v kib="${kib:-0}" \
    'BEGIN { printf "%sidle %s %.2f\n%sxserver %s %.2f\n", p, n, 100 * d / hz / (s1 - s0), p, n, 100 * x / hz / (s1 - s0)
             if (kib > 0) printf "%swindowmemory %s %d\n", p, n, kib }'
}

# every PREFIX BIN WORLD: one run of each program of one build, each in a
# fresh folder: fief on a copy of the world (which it may write to), limner on
# its starter set, rove in an empty one.
every() {
  local prefix=$1 b=$2 w=$3 dir
  dir=$(mktemp -d -p "$work")
  mkdir -p "$dir/rove" "$dir/limner"
  measure "$prefix" rove "$dir/rove" "$b/rove"
  [ -n "$w" ] && [ -d "$w" ] && cp -r "$w" "$dir/fief" && measure "$prefix" fief "$dir/fief" "$b/fief"
  [ -x "$b/limner-files" ] && "$b/limner-files" new "$dir/limner" >/dev/null 2>&1
  measure "$prefix" limner "$dir/limner" "$b/limner"
  # Not a program of the suite: a picture whose colours turn every frame, the
  # cost of presenting 25 changed pictures a second.
  measure "$prefix" cycle_probe "$dir" "$b/cycle_probe"
  rm -rf "$dir"
}

for run in $(seq "$runs"); do
  every "" "$bin" "$world"
  [ -n "$baseBin" ] && every "baseline-" "$baseBin" "$baseWorld"
done
exit 0
