#!/usr/bin/env bash
# fief-world from the command line: exit statuses, a build that refuses a
# source with errors (listing them all) and leaves its OUT_DIR as it was, dump
# and build giving the same bytes, check on a source and on a world (on a
# folder of both, by its source), and render
# against the game's own first picture.
source "$(dirname "$0")/lib/headless_test.sh" "$1"

same_world() { for f in PAL TIL INV SCR 000; do cmp -s "$1/WORLD.$f" "$2/WORLD.$f" || return 1; done; }

# --- wrong usage: status 2
for args in "" "frobnicate" "build $demo" "check" "dump a b c" "render $work/w x.png --scale 0" \
            "render $work/w x.png --scale" "render $work/w x.png --size 2" "palette a b" "ops x"; do
  # shellcheck disable=SC2086
  run $args
  [ $rc -eq 2 ] || fail "fief-world $args: status $rc, not 2"
done

# --- build, then dump and build again: the same bytes
run build "$demo" "$work/w"
[ $rc -eq 0 ] || fail "build of the demo: status $rc: $err"
same_world "$work/w" "$bin/../worlds/demo" || fail "fief-world build differs from the build's demo world"
run dump "$work/w" "$work/src"
[ $rc -eq 0 ] || fail "dump: status $rc: $err"
[ ! -e "$work/src/raw.txt" ] || fail "the demo world needed raw parts: $(cat "$work/src/raw.txt")"
run build "$work/src" "$work/w2"
same_world "$work/w" "$work/w2" || fail "dump then build changed the demo world"
run dump "$work/w" "$work/src"
[ $rc -eq 1 ] || fail "dump over a source: status $rc, not 1"
[[ $err == *"tiles.png: already exists; dump writes only into a directory without sources" ]] || fail "dump over a source: $err"

# --- build refuses what check calls an error: every error once, in check's
# style, then the count; nothing written, OUT_DIR as it was
cp -r "$demo" "$work/broken"
printf 'script 99\n    stepUp 4\n    jump\n' >>"$work/broken/scripts.txt"
line=$(wc -l <"$work/broken/scripts.txt")
sed -i 's/^"#" wall      2 /"#" wall      300 /' "$work/broken/map.txt"   # the wall's legend line: 280 cells
sed -i '0,/^grid$/!{0,/^#/s/^#/./}' "$work/broken/map.txt"              # the first grid line's first cell
legend=$(grep -n '^"#"' "$work/broken/map.txt" | cut -d: -f1)
grid=$(( $(grep -n '^grid$' "$work/broken/map.txt" | cut -d: -f1) + 1 ))
cp -r "$work/w" "$work/before"
run build "$work/broken" "$work/w"
[ $rc -eq 1 ] || fail "a broken build: status $rc, not 1"
b="$work/broken"
expected="$b/map.txt:$legend: error: legend \"#\": tile 300 lies outside 0 … 255
$b/map.txt:$grid: error: cell (-1, -1): a ring cell of kind floor, not wall: projectiles cross anything below kind 7, \
and a mover drawn on the ring ends the game with an error
$b/scripts.txt:$((line - 1)): error: stepUp takes 0 operands, not 1
$b/scripts.txt:$line: error: unknown operation \"jump\"
$b: 4 errors, 0 warnings"
[ "$err" = "$expected
fief-world: $work/w: nothing written" ] || fail "a broken build said:
$err
not:
$expected"
same_world "$work/before" "$work/w" || fail "a failed build changed OUT_DIR"
[ "$(ls -A "$work/w" | wc -l)" -eq 5 ] || fail "a failed build left files in OUT_DIR: $(ls -A "$work/w")"
run check "$work/broken"
[ $rc -eq 1 ] && [ "$out" = "$expected" ] || fail "check of the broken source (status $rc) said:
$out"
run build "$work/broken" "$work/new"
[ ! -e "$work/new" ] || fail "a failed build made its OUT_DIR"

# --- warnings are printed and do not stop a build
cp -r "$demo" "$work/warned"
printf 'script 99\n    label 1\n    stepUp\n' >>"$work/warned/scripts.txt"
line=$(wc -l <"$work/warned/scripts.txt")
run build "$work/warned" "$work/w3"
[ $rc -eq 0 ] && [ -f "$work/w3/WORLD.000" ] || fail "a build with a warning: status $rc: $err"
[ "$err" = "$work/warned/scripts.txt:$line: warning: script 99, position 3: stepUp is the script's last byte, \
which fief never executes
$work/warned: 0 errors, 1 warning" ] || fail "a build with a warning said: $err"

# --- check: the demo is clean, a ring cell that is not a wall is an error
run check "$demo"
[ $rc -eq 0 ] || fail "check of the demo source: status $rc: $out"
[[ $out == *"0 errors, 0 warnings" ]] || fail "check of the demo source: $out"
run check "$work/w"
[ $rc -eq 0 ] || fail "check of the demo world: status $rc: $out"
cp -r "$demo" "$work/leaky"
sed -i '0,/^grid$/!{0,/^#/s/^#/./}' "$work/leaky/map.txt"  # the first grid line's first cell
run check "$work/leaky"
[ $rc -eq 1 ] || fail "check of a leaking ring: status $rc"
[[ $out == *"map.txt:"*": error: cell (-1, -1): a ring cell of kind floor, not wall"* ]] || fail "check: $out"

# --- a folder of a source and its world files is judged by its source: a
# broken map.txt is found, and world files the source no longer builds to
# (an edited map, one of them missing) are said to be old
cp -r "$demo" "$work/both" && "$tool" build "$work/both" "$work/both" || fail "no world built beside its source"
run check "$work/both"
[ $rc -eq 0 ] && [ "$out" = "$work/both: 0 errors, 0 warnings" ] || fail "check of a fresh source and world: $out"
stale="$work/both/WORLD.* are older than the source: fief-world build $work/both $work/both, or F2 in mason"
sed -i '0,/^grid$/!{0,/^#\./s/^#\./#:/}' "$work/both/map.txt"  # cell (0, 0): a fence
run check "$work/both"
[ $rc -eq 0 ] && [ "$out" = "$work/both: 0 errors, 0 warnings
$stale" ] || fail "check of a source edited after its world was built: status $rc: $out"
"$tool" build "$work/both" "$work/both" && rm "$work/both/WORLD.INV"
run check "$work/both"
[ "$out" = "$work/both: 0 errors, 0 warnings
$stale" ] || fail "check of a source beside four world files: $out"
sed -i '0,/^grid$/!{0,/^#/s/^#/./}' "$work/both/map.txt"  # the ring broken
run check "$work/both"
[ $rc -eq 1 ] && [[ $out == *"map.txt:"*": error: cell (-1, -1)"* ]] || fail "check of a broken source beside its world: $out"

# --- a tile sheet edited with ImageMagick, which keeps only the colours the
# pixels use: check and build warn which of the game's colours turn black
cp -r "$demo" "$work/edited"
convert "$demo/tiles.png" -fill red -draw 'rectangle 0,0 9,9' "$work/edited/tiles.png"
entries=$(identify -format '%[colors]' "$work/edited/tiles.png")
warning="$work/edited/tiles.png: warning: the colour map holds $entries entries, not 256: colours $entries … 255 \
are black in the world, among them colour 223 (the frames and text of the pause screen and the dialogue box) and \
the cycling colours 224–231, 232–239, 240–247, 248–255"
run check "$work/edited"
[ $rc -eq 0 ] && [[ $out == "$warning"* ]] || fail "check of a sheet ImageMagick cut short (status $rc): $out"
run build "$work/edited" "$work/w4"
[ $rc -eq 0 ] && [[ $err == "$warning"* ]] || fail "build of a sheet ImageMagick cut short (status $rc): $err"
# palette gives the edited sheet its colour map back: painted with a colour of
# the map, it builds into the demo's palette and tiles with only tile 0 changed
grey=$(convert "$demo/tiles.png" -format '%[pixel:p{15,5}]' info:)
convert "$demo/tiles.png" -fill "$grey" -draw 'rectangle 0,0 9,9' "$work/painted.png"
cp -r "$demo" "$work/restored"
run palette "$demo/tiles.png" "$work/painted.png" "$work/restored/tiles.png"
[ $rc -eq 0 ] || fail "palette: status $rc: $err"
run check "$work/restored"
[[ $out == *"0 errors, 0 warnings" ]] || fail "check of the restored sheet: $out"
run build "$work/restored" "$work/w5"
cmp -s "$work/w5/WORLD.PAL" "$work/w/WORLD.PAL" || fail "the restored sheet changed the palette"
changed=$(cmp -l "$work/w5/WORLD.TIL" "$work/w/WORLD.TIL" | awk '{ print int(($1 - 1 - 7) / 104) }' | sort -u)
[ "$changed" = 0 ] || fail "the restored sheet changed tiles other than tile 0: $changed"
run palette "$demo/tiles.png" "$work/edited/tiles.png" "$work/nomap.png"
[ $rc -eq 1 ] && [ ! -e "$work/nomap.png" ] || fail "palette of a sheet painted red: status $rc"
[ "$err" = "fief-world: $work/edited/tiles.png: pixel (0, 0) of tile 0 has the colour #ff0000, which the colour \
map of $demo/tiles.png lacks (so have 99 more pixels)" ] || fail "palette of a sheet painted red: $err"

# --- render: the picture the game shows before its first frame
printf 'shot:start\nesc\n' >"$work/keys"
"$bin/headless" fief --dir "$work/w" --keys "$work/keys" --out "$work" >/dev/null 2>&1
run render "$work/w" "$work/render.png"
[ $rc -eq 0 ] || fail "render: status $rc: $err"
convert "$work/render.png" rgb:"$work/render.rgb" && convert "$work/start.png" rgb:"$work/start.rgb"
cmp -s "$work/render.rgb" "$work/start.rgb" || fail "render differs from the game's first picture"
run render "$work/w" "$work/big.png" --scale 3
[ "$(identify -format '%w %h' "$work/big.png")" = "960 600" ] || fail "render --scale 3 is not 960 x 600"
run render "$work/none" "$work/none.png"
[ $rc -eq 1 ] && [ ! -e "$work/none.png" ] || fail "render of a missing world: status $rc"

# --- the table of the script operations in docs/making-worlds.md is the one ops prints
run ops
table=$(sed -n '/^<!-- the table is `fief-world ops`/,/^$/p' "$here/../../docs/making-worlds.md" | sed '1d;$d')
[ $rc -eq 0 ] && [ -n "$out" ] && [ "$table" = "$out" ] || fail "the operation table of docs/making-worlds.md is not fief-world ops:
$(diff <(echo "$table") <(echo "$out"))"

[ $status -eq 0 ] && echo "fief_world: ok"
exit $status
