#!/usr/bin/env bash
# Records a play of fief in a real window under its own Xvfb: xdotool types the
# keys of a key script into the window (one token at a time, idle:N as N
# frames of waiting, shots left out) while the window records (Ctrl+Alt+R).
# The recording is what the window saw, clock and polls included, and replays
# headless to the same pictures: a world's plays/ keeps such recordings.
#   tools/record-in-window.sh WORLD_DIR SCRIPT.keys OUT.keys   (WORLD_DIR: the five built files)
set -euo pipefail
[ $# = 3 ] || { echo "usage: tools/record-in-window.sh WORLD_DIR SCRIPT.keys OUT.keys" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
world=$(cd "$1" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$3
source "$here/tests/e2e/lib/xvfb.sh"
work=$(mktemp -d)
xvfb_start
trap 'set +e; xvfb_stop; rm -rf "$work"' EXIT  # after xvfb_start, which sets a trap of its own
cp "$world"/WORLD.* "$work/"
cd "$work"
SDL_VIDEODRIVER=x11 xvfb_launch "$work/output" "$here/build/bin/fief"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/output" >&2; exit 1; }
xvfb_focus "$wid"
sleep 1
xdotool key --delay 0 ctrl+alt+r
sleep 0.2
for token in $(sed 's/#.*//' "$script"); do
  case "$token" in
    shot:*) continue ;;
    idle:*) sleep "$(awk "BEGIN { print ${token#idle:} * 0.05 }")"; continue ;;
    up | down | left | right) key=${token^} ;;
    home) key=Home ;; end) key=End ;; pgup) key=Prior ;; pgdn) key=Next ;;
    esc) key=Escape ;; enter) key=Return ;; bksp) key=BackSpace ;; tab) key=Tab ;; space) key=space ;;
    chr:4[89] | chr:5[0-7]) key=$((${token#chr:} - 48)) ;;
    text:?) key=${token#text:} ;;
    *) echo "record-in-window: $token: only single keys, digits as chr:48…57 and one-letter text: are typed" >&2; exit 2 ;;
  esac
  xdotool key --delay 0 "$key"
  sleep 0.12
done
sleep 2
xdotool key --delay 0 ctrl+alt+r 2>/dev/null || true  # a run still going stops recording here
sleep 0.5
recording=$(ls fief-*.keys 2>/dev/null | head -n 1)
[ -n "$recording" ] || { echo "record-in-window: no recording was written" >&2; cat "$work/output" >&2; exit 1; }
cd - >/dev/null
# The window's heading names a scratch folder; this one says where the play came from.
{ echo "# fief, recorded in a window by tools/record-in-window.sh typing $(basename "$script")"
  tail -n +2 "$work/$recording"; } >"$out"
echo "record-in-window: $out"
