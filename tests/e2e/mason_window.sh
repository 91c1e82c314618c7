#!/usr/bin/env bash
# mason in a real window under Xvfb, on a copy of the demo world's source: a
# wall picked and plotted, F5 plays the world in fief in the same window,
# Escape and a key bring the editor back, closing the window asks about the
# unsaved plot and N leaves without saving.
# The colours looked for are those of the headless runner's pictures of the
# same keys.
source "$(dirname "$0")/lib/window_test.sh" "$1"

demo="$here/../../worlds/demo"
mkdir "$work/headless" "$work/world" "$work/shots" && cp -r "$demo"/* "$work/headless/" && cp -r "$demo"/* "$work/world/"

# The reference pictures: before and after the plot, during the play-test and back.
cat >"$work/keys" <<'KEYS'
idle:30 shot:opened
right right right right right right right enter home space idle:2 shot:plotted
f5 idle:30 shot:playing esc idle:200 enter idle:2 shot:back
KEYS
"$bin/headless" mason --dir "$work/headless" --keys "$work/keys" --out "$work/shots" >/dev/null 2>&1
ref() { xvfb_pixel "$work/shots/$1.png" "$2" "$3"; }
# Inside cell (0, 1), clear of the cursor's rings: floor, then the wall.
cell_x=5 cell_y=15
floor=$(ref opened $cell_x $cell_y) wall=$(ref plotted $cell_x $cell_y)
[ -n "$floor" ] && [ "$floor" != "$wall" ] || fail "the headless pictures do not show the plot ($floor, $wall)"
# A pixel of the status bar (at the bottom: the cursor is in the upper half)
# that fief's picture shows otherwise.
bar_x="" bar_y=188
for x in $(seq 84 2 318); do
  [ "$(ref plotted "$x" $bar_y)" != "$(ref playing "$x" $bar_y)" ] && { bar_x=$x; break; }
done
[ -n "$bar_x" ] || fail "no pixel of the status bar differs from fief's picture"
bar=$(ref plotted "$bar_x" $bar_y) played=$(ref playing "$bar_x" $bar_y)
# A pixel of the message the editor shows when it is back ("play: stopped by
# Escape"), which neither the editor before nor fief's picture has.
back_x=""
for x in $(seq 1 2 250); do
  b=$(ref back "$x" $bar_y)
  [ "$b" != "$(ref plotted "$x" $bar_y)" ] && [ "$b" != "$(ref playing "$x" $bar_y)" ] && { back_x=$x; break; }
done
[ -n "$back_x" ] || fail "no pixel of the editor's message after the play-test"
message=$(ref back "$back_x" $bar_y)

# wait_for NAME X Y RRGGBB: until the window shows the colour at picture pixel (X, Y)
wait_for() {
  local got=""
  for _ in $(seq 100); do
    xvfb_screenshot "$wid" "$work/$1.png"
    got=$(xvfb_picture_pixel "$work/$1.png" "$2" "$3")
    [ "${got^^}" = "${4^^}" ] && return 0
    sleep 0.1
  done
  fail "$1: the window shows ${got:-nothing} at ($2, $3), not $4"
}

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work/world" || fail "no world folder"
xvfb_launch "$work/output" "$bin/mason"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

wait_for opened $cell_x $cell_y "$floor"
xvfb_keys "$wid" Right Right Right Right Right Right Right Return Home space
wait_for plotted $cell_x $cell_y "$wall"
wait_for bar "$bar_x" $bar_y "$bar"

xvfb_keys "$wid" F5
wait_for playing "$bar_x" $bar_y "$played"
wait_for playing_plot $cell_x $cell_y "$wall"  # fief plays the unsaved map
# Escape: fief's stop report, which one key answers as soon as it is shown
# (during its pause too).
xvfb_keys "$wid" Escape
for _ in $(seq 100); do
  grep -q "^Hit any key to return to system" "$work/output" && break
  sleep 0.05
done
grep -q "^STOP in module FIEF     at address" "$work/output" || fail "fief's stop report is not on standard error"
xvfb_keys "$wid" space
wait_for back "$back_x" $bar_y "$message"

# Closing the window with the plot unsaved asks, as Escape does: the window
# stays until N.
XVFB_BIN=$bin xvfb_close "$wid"
sleep 1
kill -0 "$XVFB_PID" 2>/dev/null || fail "closing the window with unsaved changes did not ask"
xvfb_keys "$wid" n
xvfb_wait_exit "$XVFB_PID" 10 || fail "mason did not end after the close and N"
[ "$XVFB_STATUS" = 0 ] || fail "mason ended with status $XVFB_STATUS"
for f in map.txt items.txt scripts.txt tiles.png; do cmp -s "$f" "$demo/$f" || fail "$f was written"; done
ls WORLD.* >/dev/null 2>&1 && fail "world files were written into the world's folder"
echo "mason_window: ok"
