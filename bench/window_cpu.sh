#!/usr/bin/env bash
# What the programs cost in a real window under Xvfb once they have settled:
# the share of one core the program used over a span (the time its threads
# ran, from /proc/PID/task/*/schedstat), the X server's share meanwhile, the program's
# wake-ups a second (voluntary context switches of all its threads), and its
# largest resident set (VmHWM). Each program with no keys, with a cursor key
# every 100 ms (key_sender steady), and mason also with a pointer drag; and
# the floors: bare_client sending the changed rows of fief's frame through
# shared memory 25 times a second, and bare_client answering the same keys and
# drag with the rows they change, and nothing else (what the X server itself
# spends on delivering them).
#
#   bench/window_cpu.sh BIN WORLD SOURCE TOOLS [BASELINE_BIN BASELINE_WORLD]
#     BIN: the build's bin folder; WORLD: fief's built demo world; SOURCE:
#     the demo world's source (mason's); TOOLS: the bin folder holding
#     key_sender and bare_client; BASELINE_BIN, BASELINE_WORLD: the same of an
#     older build, each of whose measurements is taken right after this
#     build's, so that both meet the same load of the machine
#
# Prints "cpu MODE NAME PROGRAM% XSERVER% WAKEUPS" (MODE idle, keys or drag)
# and "windowmemory NAME KIB" for every measurement, with "baseline-" in
# front for the older build. WINDOW_RUNS runs (default 3) of
# WINDOW_SPAN_SECONDS (default 8) each; programs that are not built are left
# out, and nothing is measured when Xvfb is not installed. WINDOW_ONLY (an
# extended regular expression such as "rove|floor.*") keeps the measurements
# whose NAME it matches.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
settle=${WINDOW_SETTLE_SECONDS:-3}  # start-up and fades are over by then
span=${WINDOW_SPAN_SECONDS:-8}
runs=${WINDOW_RUNS:-3}
# The window rows fief's demo world sends in a frame with no keys, counted
# once: 270 to 360 (its cycled water and lava, and the actors that move).
floorRows=${WINDOW_FLOOR_ROWS:-320}
# The window rows a key changes in rove (its walker: 9 picture rows, 3.6
# window rows each), and a frame of mason's drag (the cursor's old and new
# cells, two rows of 10 pixels, and the status bar's 8-pixel line).
keyRows=34 dragRows=100
source "$here/window_cost/window_bench.sh" window_cpu "$@"

# Time PID's threads have run, in nanoseconds (the scheduler's own count,
# finer than the 10 ms ticks of /proc/PID/stat). Printed with %.0f: mawk's %d
# stops at 2^31 - 1, 2.1 s, which the X server passes within a run.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { if (NR) printf "%.0f\n", n }'; }

# Voluntary context switches of all of PID's threads: each is a sleep the
# process woke from.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n + 0 }'; }

# A program with unsaved changes (mason after a drag) asks before it ends:
# it is killed outright.
stop() {
  kill "$1" 2>/dev/null
  for _ in 1 2 3 4 5; do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null; wait "$1" 2>/dev/null; XVFB_PID=""
}

# measure PREFIX MODE NAME DIR PROGRAM [ARGS...]: starts PROGRAM in DIR,
# waits for its window and for it to settle, and prints its figures over the
# span, meanwhile sending what MODE says.
measure() {
  local prefix=$1 mode=$2 name=$3 dir=$4 program=$5 wid t0 t1 x0 x1 w0 w1 s0 s1 kib driver=""
  shift 5
  [ -x "$program" ] || return 0
  [[ $name =~ ^(${WINDOW_ONLY:-.*})$ ]] || return 0
  (cd "$dir" && exec "$program" "$@") >"$work/$name.out" 2>&1 &
  XVFB_PID=$!
  if ! wid=$(xvfb_find_window "$XVFB_PID" 20); then
    echo "window_cpu: $name showed no window" >&2; cat "$work/$name.out" >&2
    kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    return 0
  fi
  sleep "$settle"
  case $mode in
    keys) "$tools/key_sender" steady "$wid" "$span" Right Left & driver=$! ;;
    drag) "$tools/key_sender" drag "$wid" "$span" 100 100 800 500 & driver=$! ;;
  esac
  t0=$(cpu_ns "$XVFB_PID"); x0=$(cpu_ns "$XVFB_SERVER_PID"); w0=$(wakeups "$XVFB_PID"); s0=$(date +%s.%N)
  sleep "$span"
  t1=$(cpu_ns "$XVFB_PID"); x1=$(cpu_ns "$XVFB_SERVER_PID"); w1=$(wakeups "$XVFB_PID"); s1=$(date +%s.%N)
  kib=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$XVFB_PID/status" 2>/dev/null)
  [ -n "$driver" ] && wait "$driver" 2>/dev/null
  stop "$XVFB_PID"
  if [ -z "$t0" ] || [ -z "$t1" ]; then
    echo "window_cpu: $name ended before it was measured" >&2; cat "$work/$name.out" >&2
    return 0
  fi
  # The X server's time too: what the program hands it to show is copied there.
  awk -v p="$prefix" -v m="$mode" -v n="$name" -v d=$((t1 - t0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) \
      -v s0="$s0" -v s1="$s1" -v kib="${kib:-0}" \
    'BEGIN { s = s1 - s0
             printf "%scpu %s %s %.3f %.3f %.1f\n", p, m, n, 100 * d / 1e9 / s, 100 * x / 1e9 / s, w / s
             if (kib > 0 && m == "idle") printf "%swindowmemory %s %d\n", p, n, kib }'
}

# one PREFIX BIN WORLD MODE NAME: one measurement of one program of one
# build, in a fresh folder: fief on a copy of the world (which it may write
# to), mason on a copy of the source, limner on its starter set, rove in an
# empty one.
one() {
  local prefix=$1 b=$2 w=$3 mode=$4 name=$5 dir
  dir=$(mktemp -d -p "$work")
  case $name in
    fief) [ -n "$w" ] && [ -d "$w" ] && cp -r "$w" "$dir/fief" && measure "$prefix" "$mode" fief "$dir/fief" "$b/fief" ;;
    mason) [ -d "$worldSource" ] && cp -r "$worldSource" "$dir/mason" && measure "$prefix" "$mode" mason "$dir/mason" "$b/mason" ;;
    limner)
      [ -x "$b/limner-files" ] && "$b/limner-files" new "$dir/limner" >/dev/null 2>&1
      measure "$prefix" "$mode" limner "$dir/limner" "$b/limner" ;;
    # Not a program of the suite: a picture whose colours turn every frame,
    # the cost of presenting every row 25 times a second.
    cycle_probe) measure "$prefix" "$mode" cycle_probe "$dir" "$b/cycle_probe" ;;
    rove) measure "$prefix" "$mode" rove "$dir" "$b/rove" ;;
  esac
  rm -rf "$dir"
}

for run in $(seq "$runs"); do
  for what in "idle rove" "keys rove" "idle fief" "keys fief" "idle limner" "keys limner" \
              "idle mason" "keys mason" "drag mason" "idle cycle_probe"; do
    read -r mode name <<<"$what"
    one "" "$bin" "$world" "$mode" "$name"
    [ -n "$baseBin" ] && one "baseline-" "$baseBin" "$baseWorld" "$mode" "$name"
  done
  measure "" idle "floor$floorRows" "$work" "$tools/bare_client" "$floorRows"
  measure "" idle floor720 "$work" "$tools/bare_client" 720
  measure "" idle answer "$work" "$tools/bare_client" --answer "$keyRows"
  measure "" keys answer "$work" "$tools/bare_client" --answer "$keyRows"
  measure "" drag answer "$work" "$tools/bare_client" --answer "$dragRows"
done
exit 0
