#!/usr/bin/env bash
# Alt+Enter under an X server with no window manager (Xvfb alone): the window
# covers the screen with the picture fitted to it, and a second Alt+Enter gives
# back the window as it was with the picture fitted to that, twice over.
#   window_fullscreen.sh BIN   (the build's bin folder, holding window_probe)
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_pixel() {  # FILE X Y RRGGBB WHAT
  local got
  got=$(xvfb_pixel "$1" "$2" "$3")
  [ "${got^^}" = "$4" ] || fail "$5: pixel ($2, $3) is ${got:-unreadable}, expected $4"
}
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }

xvfb_start 1280x1024 || exit 1
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_launch "$work/out" "$bin/window_probe"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/out"; echo "FAIL: no window"; exit 1; }
xvfb_wait_for "$work/out" ready 10 || fail "the probe did not start"
xvfb_focus "$wid"
sleep 0.3

for round in 1 2; do
  xvfb_keys "$wid" alt+Return
  sleep 0.5
  [ "$(geometry "$wid")" = 1280x1024 ] || fail "round $round: fullscreen window is $(geometry "$wid"), expected 1280x1024"
  xvfb_screenshot "$wid" "$work/full$round.png"
  # 1280 x 960 at 4 : 3, bars of 32 above and below.
  expect_pixel "$work/full$round.png" 640 31 000000 "round $round: the bar above the fullscreen picture"
  expect_pixel "$work/full$round.png" 320 272 FF0000 "round $round: top-left quarter, fullscreen"
  expect_pixel "$work/full$round.png" 960 752 FFFFFF "round $round: bottom-right quarter, fullscreen"
  expect_pixel "$work/full$round.png" 640 991 FFFF00 "round $round: the bottom band, fullscreen"
  expect_pixel "$work/full$round.png" 640 992 000000 "round $round: the bar below the fullscreen picture"

  xvfb_keys "$wid" alt+Return
  sleep 0.5
  [ "$(geometry "$wid")" = 960x720 ] || fail "round $round: window after fullscreen is $(geometry "$wid"), expected 960x720"
  xvfb_screenshot "$wid" "$work/window$round.png"
  # 960 x 720 filled: no bars.
  expect_pixel "$work/window$round.png" 240 0 FF0000 "round $round: top-left quarter's first row, windowed again"
  expect_pixel "$work/window$round.png" 720 540 FFFFFF "round $round: bottom-right quarter, windowed again"
  expect_pixel "$work/window$round.png" 480 719 FFFF00 "round $round: the bottom band's last row, windowed again"
done
grep -q '^key' "$work/out" && fail "Alt+Enter typed: $(grep '^key' "$work/out")"

xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10 || fail "the probe did not end after Escape"
[ $failures -eq 0 ] && echo "window_fullscreen: ok"
exit $((failures > 0))
