#!/usr/bin/env bash
# A run recorded in a real window under Xvfb (Ctrl+Alt+R on and off) replays
# headless to the picture the window showed, pixel for pixel: rove's maze is
# drawn from the clock it read at its start, and its walker and command line
# from the keys typed. The title says while it records; the combination types
# nothing.
source "$(dirname "$0")/lib/window_test.sh" "$1"

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
mkdir "$work/run" && cd "$work/run" || fail "no work directory"
xvfb_launch "$work/output" "$bin/rove"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"
sleep 0.5

# Square pixels: every picture pixel a sharp 3 × 3 square, 60 rows of bar above.
xvfb_keys "$wid" ctrl+alt+a Right ctrl+alt+r
[ "$(xdotool getwindowname "$wid")" = "rove (recording)" ] || fail "title while recording: $(xdotool getwindowname "$wid")"
xvfb_keys "$wid" Right Down Down Left w a l k BackSpace
sleep 0.5
xvfb_screenshot "$wid" "$work/window.png" || fail "no screenshot"
xvfb_keys "$wid" ctrl+alt+r
[ "$(xdotool getwindowname "$wid")" = rove ] || fail "title after recording: $(xdotool getwindowname "$wid")"
xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10 || fail "rove did not end after Escape"
[ "$XVFB_STATUS" = 0 ] || fail "rove ended with status $XVFB_STATUS"

recordings=(rove-*.keys)
[ ${#recordings[@]} = 1 ] && [ -f "${recordings[0]}" ] || fail "no recording written: $(ls)"
recording=${recordings[0]}
[[ $recording =~ ^rove-[0-9]{8}-[0-9]{6}\.keys$ ]] || fail "recording's name: $recording"
grep -qF "rove: recording written to $work/run/$recording" "$work/output" || fail "the recording's place was not told"
grep -q '^clock:[0-9]*\.[0-9][0-9] ' "$recording" || fail "the recording does not begin with the clock: $(cat "$recording")"
grep -q 'chr:18' "$recording" && fail "Ctrl+Alt+R was typed into the recording"

"$bin/headless" rove --keys "$recording" --out "$work/replay" >"$work/replay.out" 2>&1 ||
  fail "the replay failed: $(cat "$work/replay.out")"
convert "$work/window.png" -crop 960x600+0+60 +repage -sample 320x200 "$work/window_picture.png" ||
  fail "the window's picture cannot be cut out"
differ=$(compare -metric AE "$work/window_picture.png" "$work/replay/final.png" null: 2>&1)
[ "$differ" = 0 ] || fail "$differ pixels of the replay differ from the window's picture"

# Without the recorded clock the maze is another one.
sed 's/^clock:[^ ]*//' "$recording" >"$work/noclock.keys"
"$bin/headless" rove --keys "$work/noclock.keys" --clock 1 --out "$work/noclock" >/dev/null 2>&1
differ=$(compare -metric AE "$work/window_picture.png" "$work/noclock/final.png" null: 2>&1)
[ "$differ" != 0 ] || fail "the maze does not depend on the clock: the test shows nothing"
echo "record_window: ok"
