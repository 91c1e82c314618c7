#!/usr/bin/env bash
# limner in a real window under Xvfb, on a starter set: choose colour 1, plot
# the top-left pixel of frame 0, store it by moving to the next frame, save
# with F1, stop with Escape; the saved SPRITES.NEW holds the pixel.
source "$(dirname "$0")/lib/window_test.sh" "$1"

# byte FILE OFFSET: one byte of a file as a number
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }

# The first pixel of slot 0 (Continual: its image from byte 0) behind the
# 7-byte header and the block's 4-byte header.
first_pixel=11

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
"$bin/limner-files" new "$work/sprites" || fail "no starter set"
cd "$work/sprites" || fail "no work directory"
[ "$(byte SPRITES.NEW $first_pixel)" = 0 ] || fail "the starter frame is not blank"

xvfb_launch "$work/output" "$bin/limner"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

grid=797979 blue=0000AA   # colour 17 (30, 30, 30) and colour 1 (0, 0, 42) as the window shows them

# The editor is up once the zoom grid's lines are drawn.
started=""
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/start.png"
  got=$(xvfb_picture_pixel "$work/start.png" 250 130); if [ "${got^^}" = "$grid" ]; then started=yes; break; fi
  sleep 0.1
done
[ -n "$started" ] || fail "the zoom grid did not appear"

xvfb_keys "$wid" 2 space
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/plotted.png"
  got=$(xvfb_picture_pixel "$work/plotted.png" 195 15); [ "${got^^}" = "$blue" ] && break
  sleep 0.1
done
[ "${got^^}" = "$blue" ] || fail "zoom cell (0, 0) is ${got:-unreadable}, expected $blue after plotting"

xvfb_keys "$wid" plus F1
for _ in $(seq 50); do
  [ "$(byte SPRITES.NEW $first_pixel)" = 1 ] && break
  sleep 0.1
done
[ "$(byte SPRITES.NEW $first_pixel)" = 1 ] || fail "the saved SPRITES.NEW does not hold the plotted pixel"
[ "$(stat -c %s SPRITES.NEW)" = 31423 ] || fail "SPRITES.NEW is $(stat -c %s SPRITES.NEW) bytes long"

# Escape shows the stop report, which waits for one more key after its pause
# (keys typed during the pause are dropped): a key every half second until it ends.
xvfb_keys "$wid" Escape
ended=""
for _ in $(seq 20); do
  sleep 0.5
  xvfb_keys "$wid" space
  if xvfb_wait_exit "$XVFB_PID" 1; then ended=yes; break; fi
done
[ -n "$ended" ] || fail "limner did not end after Escape and a key"
[ "$XVFB_STATUS" = 0 ] || fail "limner ended with status $XVFB_STATUS"
grep -q "^STOP in module LIMNER   at address" "$work/output" || fail "no stop report"
echo "limner_window: ok"
