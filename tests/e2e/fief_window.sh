#!/usr/bin/env bash
# fief in a real window under Xvfb on a tiny world: the world fades in, three
# cursor-right keys push the block, and the walk onto the exit ends the
# program quietly with status 0.
source "$(dirname "$0")/lib/window_test.sh" "$1"

"$bin/fief-world" build "$here/tiny_world" "$work" || fail "no world built"
xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work" || fail "no work directory"
xvfb_launch "$work/output" "$bin/fief"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

# cell_colour FILE CELL_X CELL_Y: the colour shown at the centre of a cell
cell_colour() { xvfb_picture_pixel "$1" $((10 * $2 + 5)) $((10 * $3 + 5)); }

expect_cell() {
  local got
  got=$(cell_colour "$1" "$2" "$3")
  [ "${got^^}" = "$4" ] || fail "$5: cell ($2, $3) shows ${got:-nothing readable}, expected $4"
}

white=FFFFFF blue=0000AA green=00AA00 red=FF0000

# The fade ends with the player white on its start cell.
faded=""
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/start.png"
  got=$(cell_colour "$work/start.png" 1 1); if [ "${got^^}" = "$white" ]; then faded=yes; break; fi
  sleep 0.1
done
[ -n "$faded" ] || fail "the world did not fade in"
expect_cell "$work/start.png" 4 1 "$green" "block at the start"
expect_cell "$work/start.png" 2 3 "$red" "exit"

xvfb_keys "$wid" Right Right Right
sleep 0.5
xvfb_screenshot "$wid" "$work/pushed.png"
expect_cell "$work/pushed.png" 4 1 "$white" "player after three steps"
expect_cell "$work/pushed.png" 5 1 "$green" "pushed block"
expect_cell "$work/pushed.png" 1 1 "$blue" "start cell after the steps"

xvfb_keys "$wid" Down Down Left Left
xvfb_wait_exit "$XVFB_PID" 10 || fail "fief did not end on the exit"
[ "$XVFB_STATUS" = 0 ] || fail "fief ended with status $XVFB_STATUS"
echo "fief_window: ok"
