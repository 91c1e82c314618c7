#!/usr/bin/env bash
# A world author's session in mason from the demo world, never leaving it: a
# new tile drawn, a new character standing on it, the character's script
# written with the assembler's help (a typo marked, then mended; its dialogue
# box previewed), an item given the new tile as its picture, the water's
# colours changed, the world played until the new character speaks, and
# saved. The saved source is the demo's with exactly these edits, byte for
# byte, check finds nothing in it, and the pictures on the way are the
# expected ones.
#   MASON_UPDATE_PICTURES=1 … writes the pictures taken as the expected ones
#   (after a deliberate change of what the screens or the demo's map show;
#   look at them first).
set -u
source "$(dirname "$0")/lib/mason.sh" "$1"
expected="$here/mason/walkthrough"
sources="tiles.png map.txt items.txt scripts.txt"

mkdir "$work/w" && cp "$demo"/*.* "$work/w/"
script=(
  ""
  "script 12   # the lamplighter: greets whoever comes by"
  '    showText "Lamplighter: Welcome, friend!"'
  '    showText "The lamps are lit tonight."'
  "    label again"
  "    waitForSignl"
)
printf '%s\n' \
  "# tile 40, empty in the demo, drawn: yellow (colour 14), two eyes and a mouth in colour 0" \
  "text:o down down right right right right right right right enter" \
  "enter text:]]]]]]]]]]]]]] text:f text:[[[[[[[[[[[[[[" \
  "right right right down down down space right right right space" \
  "down down down left left left left space right space right space right space right space esc" \
  "# the lamplighter at (31, 9), the last cell fief's scan numbers, so no actor is renumbered" \
  "end down down down down down down down down" \
  "text:e text:11 down bksp text:40 down text:12 down text:1 enter" \
  "# item 10 (the warden's answer, no picture yet) gets the new tile" \
  "text:i down down down down down down down down down enter down down right right right right right right right right enter esc" \
  "# the water's colours, 224 … 231, greener (+20 green)" \
  "text:k $(for c in 224 225 226 227 228 229 230 231; do printf 'text:%s text:ff ' $c; done)esc" \
  "# the lamplighter's script, from its cell: there is none yet, and mason offers to add one;" \
  "# N, since it is typed here, so the text opens at its start; paged down to its last line," \
  "# whatever the demo's length" \
  "text:s text:n $(printf 'pgdn %.0s' $(seq 30))end" \
  "$(typing "${script[@]}") idle:1 shot:typo" \
  "bksp text:al idle:1 shot:mended" \
  "$(KEPT=4 typing "" "    goToLabel again")" \
  "up up up up f3 idle:1 shot:preview space" \
  "# played from the editor: the lamplighter speaks at once; Escape stops the game" \
  "# and a key on its report comes back to the editor" \
  "f5 idle:3 shot:greeting space idle:2 esc idle:2 space idle:2 esc f2 idle:2 shot:saved esc" >"$work/keys"
mkdir -p "$work/shots"
"$bin/headless" mason --dir "$work/w" --keys "$work/keys" --out "$work/shots" >"$work/stdout" 2>"$work/stderr"
last=$(tail -n 1 "$work/stdout")
[ "$last" = "end: normal" ] || fail "walkthrough: $last: $(cat "$work/stderr")"

# The source saved: the demo's with exactly these edits (tiles.png, with tile
# 40 drawn and the water's colours changed, is the expected one).
awk '{ print } /^"c" actor/ { print "\"A\" actor 40 12 1" }' "$demo/map.txt" |
  sed 's/^#\(........:..<<<<<<<<<.........h.\).#$/#\1A#/' >"$work/map.txt"
awk '{ print } END { print "10 40" }' "$demo/items.txt" >"$work/items.txt"
{ cat "$demo/scripts.txt"; printf '%s\n' "${script[@]::${#script[@]}-1}" "    waitForSignal"; printf '    goToLabel again'; } \
  >"$work/scripts.txt"
cp "$expected/tiles.png" "$work/tiles.png"
for f in $sources; do
  cmp -s "$work/w/$f" "$work/$f" || fail "the saved $f is not the expected one: $(diff "$work/$f" "$work/w/$f" | head -n 5)"
done
[ "$("$bin/fief-world" check "$work/w")" = "$work/w: 0 errors, 0 warnings" ] ||
  fail "check on the saved world: $("$bin/fief-world" check "$work/w")"
"$bin/fief-world" build "$work/w" "$work/built" >/dev/null || fail "the saved source does not build"
for f in WORLD.PAL WORLD.TIL WORLD.INV WORLD.SCR WORLD.000; do
  cmp -s "$work/w/$f" "$work/built/$f" || fail "the saved $f is not what fief-world builds"
done

# The script editor's status lines: the typo refused and named, then the
# script assembling, with check's warning that its last byte never runs
# (which the goToLabel typed next mends).
typo=$(($(wc -l <"$demo/scripts.txt") + 6))  # the demo's lines, the empty one after them, five typed
expect_editor_row typo 20 "L$typo C17 * script 12 | line $typo: unknown operation"
expect_editor_row mended 20 "L$typo C18 * script 12 | assembles"
expect_editor_row mended 21 "1 warning: line $typo: script 12, position 65:..."

# The pictures. typo and mended: the script's own rows of the editor (the
# refused line marked in the margin, then not); preview: fief's box with the
# two lines over the map; greeting: the game, the new tile at (31, 9), the
# box; saved: the map with the new character and the greener water.
rows_of() {  # PICTURE FIRST_Y HEIGHT: its pixels in those rows
  convert "$1" -crop "320x$3+0+$2" +repage rgb:-
}
for shot in typo mended preview greeting saved; do
  if [ -n "${MASON_UPDATE_PICTURES:-}" ]; then
    cp "$work/shots/$shot.png" "$expected/$shot.png"
  elif [ "$shot" = typo ] || [ "$shot" = mended ]; then
    cmp -s <(rows_of "$work/shots/$shot.png" 126 54) <(rows_of "$expected/$shot.png" 126 54) ||
      fail "$shot: the script's rows are not those of the expected $expected/$shot.png"
  else
    cmp -s "$work/shots/$shot.png" "$expected/$shot.png" || fail "$shot: the picture is not the expected $expected/$shot.png"
  fi
done

exit $status
