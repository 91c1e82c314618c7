#!/usr/bin/env bash
# Key to picture in a real window under Xvfb: key_probe (a frame loop of the
# tile game's shape) takes PRESSES presses of a cursor key from key_sender,
# each at a random moment of its frame. Prints one line a press,
#   "key TOTAL_MS WAIT_MS ANSWER_MS"
# TOTAL from the key event to the answer in the X server's copy of the window,
# WAIT from the event to the frame's read of the key, ANSWER from the read to
# the picture (the rest of the frame's work, its presentation, the X server).
#
#   bench/key_latency.sh PROBE_BIN SENDER_BIN [PRESSES]   PROBE_BIN: the bin
#       folder holding key_probe (of the build measured); SENDER_BIN: the one
#       holding key_sender; PRESSES default 58
set -uo pipefail
probeBin=$(cd "$1" && pwd)
senderBin=$(cd "$2" && pwd)
presses=${3:-58}
here="$(cd "$(dirname "$0")" && pwd)"
[ -x "$probeBin/key_probe" ] && [ -x "$senderBin/key_sender" ] || { echo "key_latency: no key_probe or key_sender" >&2; exit 0; }
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "key_latency: Xvfb or xdotool is not installed; skipped" >&2
  exit 0
fi
source "$here/../tests/e2e/lib/xvfb.sh"
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
cleanup() { xvfb_stop; rm -rf "$work"; }
xvfb_start || { echo "key_latency: Xvfb did not start" >&2; exit 0; }
trap cleanup EXIT
xvfb_launch "$work/reads" "$probeBin/key_probe"
wid=$(xvfb_find_window "$XVFB_PID" 20) || { echo "key_latency: no window" >&2; exit 0; }
sleep 1  # past the start-up
"$senderBin/key_sender" "$wid" "$presses" >"$work/presses" || { cat "$work/reads" >&2; exit 0; }
xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 5 >/dev/null
# The n-th read answers the n-th press.
paste -d ' ' <(grep '^press ' "$work/presses") <(grep '^read ' "$work/reads") |
  awk '$1 == "press" && $4 == "read" {
         printf "key %.2f %.2f %.2f\n", ($3 - $2) / 1e6, ($5 - $2) / 1e6, ($3 - $5) / 1e6 }'
