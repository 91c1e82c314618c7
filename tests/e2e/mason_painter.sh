#!/usr/bin/env bash
# mason's tile painter through the headless runner: a tile of the demo world
# cleared, a pixel plotted, flipped, rotated, the rotation undone and redone,
# the tile copied onto the next one; the map shows the painted tile on its
# cells, and the save writes it into tiles.png (read back through the world
# files fief-world builds from the saved source).
set -u
source "$(dirname "$0")/lib/mason.sh" "$1"
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }  # FILE OFFSET
screen_pixel() { byte "$1" $(($3 * 320 + $2)); }   # SNAPSHOT X Y
tile_pixel() { byte "$1" $((7 + 104 * $2 + 4 + 10 * $4 + $3)); }  # WORLD.TIL TILE X Y

# Cell (2, 1) of the demo is floor, tile 1. In the painter: clear, the pen
# colour 53 (colour 0 picked, three rows and five on), plotted at (0, 0),
# flipped across to (9, 0), turned a quarter to (9, 9) (T), undone and redone (U R, as on the map);
# then copied onto tile 2.
mkdir "$work/w" && cp -r "$demo"/* "$work/w/"
mason "$work/w" "right text:p bksp enter pgdn pgdn pgdn text:]]]]] space text:h text:t text:ur" \
  "idle:2 shot:painter text:c right enter esc down down idle:2 shot:map f2 idle:2 esc"
[ "$last" = "end: normal" ] || fail "painter: $last: $(cat "$work/stderr")"
for xy in "29 19 53" "20 10 0" "29 10 0" "20 19 0"; do
  set -- $xy
  [ "$(screen_pixel "$work/shots/map.raw" $1 $2)" = "$3" ] || fail "map: pixel ($1, $2) of cell (2, 1) is not colour $3"
done
[ "$(screen_pixel "$work/shots/painter.raw" 135 21)" = "53" ] || fail "painter: the tile at its real size lacks the pixel"
# The zoom grid outlines its squares on a cleared tile too: square (5, 5)
# spans (59, 67) to (68, 76); the gaps right of it and below it are not its colour 0.
for xy in "69 72" "64 77"; do
  set -- $xy
  [ "$(screen_pixel "$work/shots/painter.raw" $1 $2)" != 0 ] || fail "painter: no grid line at ($1, $2) on a blank square"
done

"$bin/fief-world" build "$work/w" "$work/built" >/dev/null || fail "the saved source does not build"
cmp -s "$work/w/WORLD.TIL" "$work/built/WORLD.TIL" || fail "the saved WORLD.TIL is not what fief-world builds from tiles.png"
for tile in 1 2; do
  for y in 0 9; do
    for x in 0 9; do
      want=0
      [ "$x$y" = 99 ] && want=53
      [ "$(tile_pixel "$work/built/WORLD.TIL" $tile $x $y)" = "$want" ] || fail "tiles.png: tile $tile ($x, $y) is not $want"
    done
  done
done
# Every other tile as it was.
"$bin/fief-world" build "$demo" "$work/demo_built" >/dev/null
cmp -s <(dd if="$work/built/WORLD.TIL" bs=1 skip=$((7 + 3 * 104)) status=none) \
       <(dd if="$work/demo_built/WORLD.TIL" bs=1 skip=$((7 + 3 * 104)) status=none) || fail "tiles.png: another tile changed"
cmp -s "$work/w/map.txt" "$demo/map.txt" || fail "painting a tile changed map.txt"
cmp -s "$work/w/WORLD.PAL" "$work/demo_built/WORLD.PAL" || fail "painting a tile changed the palette"

# The painted world reopened is as saved: Escape leaves without asking.
mason "$work/w" "esc"
[ "$last" = "end: normal" ] || fail "the saved world reopened: $last"

exit $status
