#!/usr/bin/env bash
# mason's item list through the headless runner: the demo's items with their
# tiles and marks (the map's pickups and locks, the scripts' item operations,
# and those of them without a picture), a tile given to an item with the tile
# picker, one undone, saved: items.txt changed only on the edited lines.
set -u
source "$(dirname "$0")/lib/mason.sh" "$1"
row() { "$bin/screen_text" "$work/shots/$1.raw" $((3 + 2 * ($2 - 1))) 3 17; }  # SHOT ITEM (the first column)

# Item 3 (the brass key, tile 20) gets tile 21; item 5 gets tile 30, which
# is undone; item 16 (on the second column, beside 5) gets tile 5 by T.
mkdir "$work/w" && cp -r "$demo"/* "$work/w/"
mason "$work/w" "text:i idle:1 shot:list down down enter right enter down down enter down enter text:u" \
  "right text:t right right right right right enter idle:1 shot:edited esc f2 idle:2 esc"
[ "$last" = "end: normal" ] || fail "items: $last: $(cat "$work/stderr")"
expect() {  # SHOT ITEM TEXT
  local got
  got=$(row "$1" "$2")
  [ "$got" = "$3" ] || fail "$1: item $2 reads \"$got\", not \"$3\""
}
expect list 1 "  1 health 36 MS "  # a pickup on the map, setItem health in a script
expect list 3 "  3        20 M  "  # the brass key: a pickup and a lock
expect list 4 "  4        21 MS "  # the gem
expect list 10 " 10         0  S!"  # named in a script, no picture: marked
expect list 6 "  6         0    "  # nobody uses it
expect edited 3 "  3        21 M  "
sed -e 's/^3 20    # brass key/3 21    # brass key/' "$demo/items.txt" >"$work/expected_items.txt"
echo "16 5" >>"$work/expected_items.txt"
cmp -s "$work/w/items.txt" "$work/expected_items.txt" || fail "items.txt: $(diff "$work/expected_items.txt" "$work/w/items.txt")"
for f in tiles.png map.txt scripts.txt; do cmp -s "$work/w/$f" "$demo/$f" || fail "an item edit changed $f"; done
"$bin/fief-world" build "$work/w" "$work/built" >/dev/null || fail "the saved source does not build"
cmp -s "$work/w/WORLD.INV" "$work/built/WORLD.INV" || fail "the saved WORLD.INV is not what fief-world builds"

exit $status
