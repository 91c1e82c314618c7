#!/usr/bin/env bash
# mason's palette editor through the headless runner: colour 224 (the demo's
# water) chosen by its number and changed with the component keys, clamped at
# 0 and 63, one change undone; the map beside the panel shows it through the
# colour table; saved into tiles.png's colour map and read back (6 → 8 → 6 is
# the identity), the other colours, the tiles and map.txt as they were.
set -u
source "$(dirname "$0")/lib/mason.sh" "$1"
word() { od -An -tu2 -j $((7 + 2 * $2)) -N2 "$1" | tr -d ' '; }  # WORLD.PAL WORD
entry() { echo "$(word "$1" $2) $(word "$1" $(($2 + 256))) $(word "$1" $(($2 + 512)))"; }  # WORLD.PAL ENTRY

"$bin/fief-world" build "$demo" "$work/demo_built" >/dev/null
before=$(entry "$work/demo_built/WORLD.PAL" 224)
[ "$before" = "0 8 24" ] || fail "the demo's colour 224 is $before, not what this test expects"

# Red 0 +10 +10 +10 +10 +10 +10 +10 = 63 (clamped), -1 = 62; green 8 -10 = 0
# (clamped); blue 24 +1, then that undone; cycling stopped (Space) after a few
# steps, so colour 224 stands in another place of its group of eight.
mkdir "$work/w" && cp -r "$demo"/* "$work/w/"
mason "$work/w" "idle:3 text:k space text:224 text:rrrrrrrwac text:u idle:2 shot:panel esc f2 idle:2 esc"
[ "$last" = "end: normal" ] || fail "palette: $last: $(cat "$work/stderr")"
"$bin/fief-world" build "$work/w" "$work/built" >/dev/null || fail "the saved source does not build"
after=$(entry "$work/built/WORLD.PAL" 224)
[ "$after" = "62 0 24" ] || fail "saved colour 224 is $after, not 62 0 24"
cmp -s "$work/w/WORLD.PAL" "$work/built/WORLD.PAL" || fail "the saved WORLD.PAL is not what fief-world builds"
# The colour table of the snapshot (after the 64 000 pixels): the group of
# 224 … 231 shows the new colour once, in the place the cycling left it.
group=$(od -An -tu1 -v -w3 -j $((64000 + 3 * 224)) -N24 "$work/shots/panel.raw" | sed 's/^ *//; s/  */ /g')
[ "$(grep -c '^62 0 24$' <<<"$group")" = 1 ] || fail "the screen's colours 224 … 231 lack the new colour once: $group"
[ "$(sed -n 1p <<<"$group")" != "62 0 24" ] || fail "the cycling was not where this test wants it"
# Only entry 224 changed; tiles and map as they were.
for n in 0 1 15 223 225 255; do
  [ "$(entry "$work/built/WORLD.PAL" $n)" = "$(entry "$work/demo_built/WORLD.PAL" $n)" ] || fail "colour $n changed"
done
cmp -s "$work/built/WORLD.TIL" "$work/demo_built/WORLD.TIL" || fail "a palette change changed the tiles"
cmp -s "$work/w/map.txt" "$demo/map.txt" || fail "a palette change changed map.txt"

# The same change with the entry chosen by the pointer: pressed on colour 0
# of the grid (the panel on the right) and dragged down to 224.
mkdir "$work/p" && cp -r "$demo"/* "$work/p/"
mason "$work/p" "idle:3 space text:k press:172,20 move:172,132 release:172,132 text:rrrrrrrwac text:u esc f2 idle:2 esc"
[ "$last" = "end: normal" ] || fail "palette by pointer: $last: $(cat "$work/stderr")"
"$bin/fief-world" build "$work/p" "$work/built_p" >/dev/null || fail "the source saved after the pointer does not build"
[ "$(entry "$work/built_p/WORLD.PAL" 224)" = "62 0 24" ] || fail "palette by pointer: colour 224 is $(entry "$work/built_p/WORLD.PAL" 224)"
[ "$(entry "$work/built_p/WORLD.PAL" 0)" = "$(entry "$work/demo_built/WORLD.PAL" 0)" ] || fail "palette by pointer: colour 0 changed"

# Reopened, the world is as saved (Escape leaves without asking) and saving
# it unchanged writes tiles.png byte for byte as it was.
cp "$work/w/tiles.png" "$work/tiles_saved.png"
mason "$work/w" "f2 idle:2 esc"
[ "$last" = "end: normal" ] || fail "the saved world reopened: $last"
cmp -s "$work/w/tiles.png" "$work/tiles_saved.png" || fail "saving again changed tiles.png"

exit $status
