#!/usr/bin/env bash
# rove in a real window under Xvfb: the picture appears, the cursor keys move
# the walker, Escape closes the program with status 0.
source "$(dirname "$0")/lib/window_test.sh" "$1"

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work" || fail "no work directory"
xvfb_launch "$work/output" "$bin/rove"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

# expect_pixel FILE X Y RRGGBB WHAT
expect_pixel() {
  local got
  got=$(xvfb_picture_pixel "$1" "$2" "$3")
  [ "${got^^}" = "$4" ] || fail "$5: pixel ($2, $3) is ${got:-unreadable}, expected $4"
}

white=FFFFFF green=00AA00 black=000000

# The start picture: green background, the walker on its start cell.
started=""
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/start.png"
  got=$(xvfb_picture_pixel "$work/start.png" 86 90); if [ "${got^^}" = "$white" ]; then started=yes; break; fi
  sleep 0.1
done
[ -n "$started" ] || fail "the walker did not appear at its start"
expect_pixel "$work/start.png" 0 0 "$green" "background"

# The first three steps right and down always succeed: the walker ends
# centred on (101, 102) and its start cell is empty again.
xvfb_keys "$wid" Right Right Right Down Down Down a b
sleep 0.5
xvfb_screenshot "$wid" "$work/walked.png"
expect_pixel "$work/walked.png" 101 102 "$white" "walker after the steps"
expect_pixel "$work/walked.png" 86 90 "$black" "start cell after the steps"

xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10 || fail "rove did not end after Escape"
[ "$XVFB_STATUS" = 0 ] || fail "rove ended with status $XVFB_STATUS"
echo "rove_window: ok"
