#!/usr/bin/env bash
# The window host in a real window under its own Xvfb: the picture at 4 : 3
# through the colour table, the square-pixel view, keys typed into the window, a colour change shown
# during a long wait, resizing, Escape, the window's close button and the error
# report's key wait.
#   window.sh BIN   (the build's bin folder, holding window_probe and window_close)
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
XVFB_BIN=$bin
export SDL_VIDEODRIVER=x11

work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_pixel() {  # FILE X Y RRGGBB WHAT
  local got
  got=$(xvfb_pixel "$1" "$2" "$3")
  [ "${got^^}" = "$4" ] || fail "$5: pixel ($2, $3) is ${got:-unreadable}, expected $4"
}

xvfb_start || exit 1
trap 'xvfb_stop; rm -rf "$work"' EXIT

# --- run 1: picture, keys, colour change during a pause, resize, Escape
xvfb_launch "$work/out1" "$bin/window_probe"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/out1"; echo "FAIL: no window"; exit 1; }
xvfb_wait_for "$work/out1" ready 10 || fail "the probe did not start"
[ "$(xdotool getwindowname "$wid")" = probe ] || fail "window title: $(xdotool getwindowname "$wid")"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 960x720 ] || fail "window size $geometry, expected 960x720"
xvfb_focus "$wid"
sleep 0.3
xvfb_screenshot "$wid" "$work/start.png" || fail "no screenshot"
# 3 window pixels a picture column, 3.6 a picture row (200 rows shown as 240
# units): row r spans window rows 3.6 r .. 3.6 (r + 1).
expect_pixel "$work/start.png" 240 180 FF0000 "top-left quarter"
expect_pixel "$work/start.png" 720 180 00FF00 "top-right quarter"
expect_pixel "$work/start.png" 240 540 0000FF "bottom-left quarter"
expect_pixel "$work/start.png" 720 540 FFFFFF "bottom-right quarter"
expect_pixel "$work/start.png" 240 359 FF0000 "picture row 99, the last above the middle"
expect_pixel "$work/start.png" 240 360 0000FF "picture row 100, the first below the middle (a sharp edge at 360)"
expect_pixel "$work/start.png" 480 704 FFFFFF "picture row 195, above the band"
# The edge of rows 195 and 196 lies at 705.6: that one window row mixes them,
# 0.6 white and 0.4 yellow.
expect_pixel "$work/start.png" 480 705 FFFF99 "the window row across the band's upper edge"
expect_pixel "$work/start.png" 480 706 FFFF00 "the bottom band (rows 196..199)"
expect_pixel "$work/start.png" 479 706 FFFF00 "the bottom band, the column left of the quarters' edge"

# Ctrl+Alt+A: square pixels, 3 window pixels each way, bars above and below.
xvfb_keys "$wid" ctrl+alt+a
sleep 0.3
xvfb_screenshot "$wid" "$work/square.png"
expect_pixel "$work/square.png" 240 59 000000 "the bar above the square-pixel picture"
expect_pixel "$work/square.png" 240 60 FF0000 "picture row 0, square pixels"
expect_pixel "$work/square.png" 240 359 FF0000 "picture row 99, square pixels"
expect_pixel "$work/square.png" 240 360 0000FF "picture row 100, square pixels"
expect_pixel "$work/square.png" 480 647 FFFFFF "picture row 195, square pixels"
expect_pixel "$work/square.png" 480 648 FFFF00 "picture row 196, square pixels: no mixed row"
expect_pixel "$work/square.png" 480 659 FFFF00 "picture row 199, square pixels"
expect_pixel "$work/square.png" 480 660 000000 "the bar below the square-pixel picture"
xvfb_keys "$wid" ctrl+alt+a
sleep 0.3
xvfb_screenshot "$wid" "$work/again.png"
expect_pixel "$work/again.png" 240 30 FF0000 "4 : 3 again after a second Ctrl+Alt+A"

# Alt+Enter switches fullscreen on and off (window_fullscreen.sh shows the
# pictures) and types no Enter; Ctrl+Alt+A types nothing either.
xvfb_keys "$wid" alt+Return alt+Return ctrl+alt+a ctrl+alt+a Up Page_Down Delete a shift+a KP_1 KP_End ctrl+c ctrl+z Return KP_Enter F1 F10 BackSpace Tab space
# A key of another layout that types a character outside ASCII (é: PC code 130).
setxkbmap -layout fr && sleep 0.3 && xvfb_keys "$wid" eacute
setxkbmap -layout us
expected="key 00 48
key 00 51
key 00 53
key 61
key 41
key 31
key 31
key 03
key 1a
key 0d
key 0d
key 00 3b
key 00 44
key 08
key 09
key 20
key 82"
sleep 0.3
got=$(grep '^key' "$work/out1")
[ "$got" = "$expected" ] || fail "keys typed into the window:"$'\n'"$(diff <(echo "$expected") <(echo "$got"))"

xvfb_keys "$wid" p
xvfb_wait_for "$work/out1" pause 5 || fail "no pause after p"
sleep 0.5
xvfb_screenshot "$wid" "$work/pause.png"
grep -qx "pause done" "$work/out1" && fail "the pause ended before the screenshot"
expect_pixel "$work/pause.png" 240 180 00FFFF "top-left quarter after its colour entry changed, during the pause"
expect_pixel "$work/pause.png" 720 180 00FF00 "top-right quarter, another entry"
xvfb_wait_for "$work/out1" "pause done" 10 || fail "the pause did not end"

timeout 5 xdotool windowsize --sync "$wid" 1000 800
sleep 0.5
xvfb_screenshot "$wid" "$work/resized.png"
# 1000 x 750 at 4 : 3, centred: bars of 25 above and below.
expect_pixel "$work/resized.png" 260 220 00FFFF "top-left quarter, window resized"
expect_pixel "$work/resized.png" 740 580 FFFFFF "bottom-right quarter, window resized"
expect_pixel "$work/resized.png" 0 400 0000FF "the picture's left column, window resized"
expect_pixel "$work/resized.png" 500 24 000000 "the bar above the picture"
expect_pixel "$work/resized.png" 500 775 000000 "the bar below the picture"

xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10
[ "$XVFB_STATUS" = 0 ] || fail "exit status after Escape: $XVFB_STATUS"
grep -qx ended "$work/out1" || fail "Escape did not end the probe normally"

# --- run 2: the close button during a long wait ends the run at once, status 0
xvfb_launch "$work/out2" "$bin/window_probe"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/out2"; echo "FAIL: no window"; exit 1; }
xvfb_wait_for "$work/out2" ready 10 || fail "the probe did not start"
xvfb_focus "$wid"
xvfb_keys "$wid" p
xvfb_wait_for "$work/out2" pause 5 || fail "no pause after p"
xvfb_close "$wid" || fail "could not send the close message"
xvfb_wait_exit "$XVFB_PID" 2 || fail "closing did not end the three-second pause"
[ "$XVFB_STATUS" = 0 ] || fail "exit status after closing: $XVFB_STATUS"
grep -qx closed "$work/out2" || fail "the run did not end as closed"
grep -qx "pause done" "$work/out2" && fail "the pause ran on after the close"

# --- run 3: the error report in the window: its pause, then any key ends the run, status 1
xvfb_launch "$work/out3" "$bin/window_probe"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/out3"; echo "FAIL: no window"; exit 1; }
xvfb_wait_for "$work/out3" ready 10 || fail "the probe did not start"
xvfb_focus "$wid"
xvfb_keys "$wid" e
sleep 1.5  # past the report's one-second pause
xvfb_keys "$wid" x
xvfb_wait_exit "$XVFB_PID" 5 || fail "a key did not end the error report"
[ "$XVFB_STATUS" = 1 ] || fail "exit status after the error report: $XVFB_STATUS"
grep -q "^Illegal function call in module PROBE    at address " "$work/out3" || fail "no error report"
grep -qx failed "$work/out3" || fail "the run did not end as failed"

if [ $failures -ne 0 ]; then
  echo "--- probe output"; cat "$work/out1" "$work/out2" "$work/out3"
  echo "$failures failure(s)"
  exit 1
fi
echo "window: ok"
