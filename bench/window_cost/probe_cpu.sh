#!/usr/bin/env bash
# The process CPU time of cycle_probe in a window under Xvfb over a fixed span
# of wall time, as a share of one core (user + system time from /proc).
#   bench/window_cost/probe_cpu.sh BIN [SECONDS]   BIN: the build's bin folder
set -u
bin=$(cd "$1" && pwd)
seconds=${2:-10}
source "$(cd "$(dirname "$0")/../../tests/e2e/lib" && pwd)/xvfb.sh"
export SDL_VIDEODRIVER=x11
log=$(mktemp)
xvfb_start || exit 1
trap 'xvfb_stop; rm -f "$log"' EXIT
xvfb_launch "$log" "$bin/cycle_probe"
xvfb_find_window "$XVFB_PID" 10 >/dev/null || { cat "$log"; echo "no window" >&2; exit 1; }
sleep 1  # past the start-up
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
p0=$(ticks "$XVFB_PID"); x0=$(ticks "$XVFB_SERVER_PID"); w0=$(date +%s%N)
sleep "$seconds"
p1=$(ticks "$XVFB_PID"); x1=$(ticks "$XVFB_SERVER_PID"); w1=$(date +%s%N)
hz=$(getconf CLK_TCK)
# The X server's share too: what the program hands it to copy is its work.
awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v hz="$hz" -v w="$((w1 - w0))" \
    'BEGIN { s = w / 1e9; printf "cycle_probe: %.1f %% of a core, Xvfb %.1f %%, over %.1f s\n", 100 * p / hz / s, 100 * x / hz / s, s }'
