#!/usr/bin/env bash
# fief in a real window under Xvfb, on the tests' tiny world with an item
# added: the player picks the item up, pauses, readies it, quits, sees GAME
# OVER lettered in white, and a key fades it all out and ends the program
# with status 0.
source "$(dirname "$0")/lib/window_test.sh" "$1"

# --- the tests' tiny world, with an item to pick up below the player's start
"$bin/fief-world" build "$here/tiny_world" "$work" || fail "no world built"
# patch FILE WORD VALUE: sets 16-bit word number WORD behind a memory image's header
patch() {
  local bytes
  printf -v bytes '\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255))
  printf "$bytes" | dd of="$work/$1" bs=1 seek=$((7 + 2 * $2)) conv=notrunc status=none
}
item=3 itemTile=5
cell=$(( (1 + 1) + 34 * (2 + 1) ))  # (1, 2)
patch WORLD.000 $cell 4                          # a pickup
patch WORLD.000 $((cell + 748)) $itemTile
patch WORLD.000 $((cell + 2 * 748)) $item
patch WORLD.000 $((cell + 3 * 748)) 1            # floor tile left behind
patch WORLD.INV $item $itemTile
patch WORLD.PAL $itemTile 63; patch WORLD.PAL $((512 + itemTile)) 63  # magenta item
patch WORLD.PAL 223 63                            # red frames and lettering

# --- the window
# await_pixel NAME X Y RRGGBB WHAT: screenshots until pixel (X, Y) shows the colour
await_pixel() {
  local got=""
  for _ in $(seq 100); do
    xvfb_screenshot "$wid" "$work/$1.png"
    got=$(xvfb_picture_pixel "$work/$1.png" "$2" "$3")
    [ "${got^^}" = "$4" ] && return 0
    sleep 0.1
  done
  fail "$5: pixel ($2, $3) is ${got:-unreadable}, expected $4"
}

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work" || fail "no work directory"
xvfb_launch "$work/output" "$bin/fief"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

red=FF0000 blue=0000AA magenta=FF00FF white=FFFFFF
await_pixel start 15 15 "$white" "the player at its start, faded in"

# the step down picks the item up; the pause screen shows its frame
xvfb_keys "$wid" Down
await_pixel walked 15 25 "$white" "the player on the pickup's cell"
xvfb_keys "$wid" p
await_pixel paused 44 100 "$red" "the pause screen's frame"
# the selection starts on the first grid cell: item 3, ready it
xvfb_keys "$wid" Return
await_pixel readied 100 90 "$magenta" "the readied item's icon on the ready line"

# quit: the playfield comes back under GAME OVER, lettered white
xvfb_keys "$wid" q
await_pixel gameover 100 50 "$white" "the lettering of GAME, brightened to white"
expect=$(xvfb_picture_pixel "$work/gameover.png" 44 100)
[ "${expect^^}" = "$blue" ] || fail "the playfield was not redrawn under the lettering: ${expect}"

xvfb_keys "$wid" space
xvfb_wait_exit "$XVFB_PID" 15 || fail "fief did not end after the game-over key"
[ "$XVFB_STATUS" = 0 ] || fail "fief ended with status $XVFB_STATUS"
echo "fief_game_over_window: ok"
