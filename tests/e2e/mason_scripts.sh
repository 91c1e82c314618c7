#!/usr/bin/env bash
# mason's script editor through the headless runner: a text found and typed
# over, an error typed, marked, refused by F5, saved by F2 as source only and
# undone, the pointer's click and drag, an actor's script opened from the
# map; saved, scripts.txt differs from the demo's only in the edited lines,
# byte for byte, and builds. The runner's clipboard pasted in and a block copied out.
set -u
source "$(dirname "$0")/lib/mason.sh" "$1"
pixel() { od -An -tu1 -j $(($3 * 320 + $2)) -N1 "$work/shots/$1.raw" | tr -d ' '; }  # SHOT X Y
cell_x() { echo $((2 + 6 * $1 + 3)); }  # the middle of text column N
cell_y() { echo $((9 * $1 + 4)); }      # and of text row N

mkdir "$work/w" && cp -r "$demo"/* "$work/w/"
line_of() { grep -n -m1 -e "$1" "$demo/scripts.txt" | cut -d: -f1; }  # the demo's line (from 1) holding TEXT
safe=$(line_of "Safe travels") carter=$(line_of "^script 10 ")

# On the player's start cell (no actor) S opens the text at its first line.
# "Safe" is found (on the last row but one once the view follows the cursor)
# and typed over; on the next line an unknown word is typed: the line is
# marked, the status line names it, F5 refuses to play, F2 saves the text
# but no world files; undone, it assembles.
mason "$work/w" "text:s idle:1 shot:opened chr:6 text:Safe enter text:Good down home text:zz space idle:1 shot:error" \
  "f5 idle:1 shot:refused f4 idle:1 shot:whole esc f2 idle:1 shot:unsaved chr:26 idle:1 shot:mended esc" \
  "up right right right right right right right right text:s idle:1 shot:carter" \
  "press:$(cell_x 18),$(cell_y 0) move:$(cell_x 21),$(cell_y 0) move:$(cell_x 24),$(cell_y 0)" \
  "release:$(cell_x 24),$(cell_y 0) text:driver press:$(cell_x 40),$(cell_y 1) release:$(cell_x 40),$(cell_y 1)" \
  "space chr:35 text:rest idle:1 shot:pointer esc f2 idle:2 esc"  # chr:35: "#", a comment in a key script
[ "$last" = "end: normal" ] || fail "scripts: $last: $(cat "$work/stderr")"

expect_editor_row opened 0 "# The demo world's actor scripts."
expect_editor_row opened 20 "L1 C1 | assembles"
expect_editor_row error 19 "zz     goToLabel resting"
expect_editor_row error 20 "L$((safe + 1)) C4 * script 1 | line $((safe + 1)): "
expect_editor_row refused 21 "not played: line $((safe + 1)): "
# F4 shows both status rows whole on a page of their own (a blank row
# between them), F5's refusal kept.
whole=$(for row in 2 3 5 6; do "$bin/screen_text" "$work/shots/whole.raw" "$row" 1 40; done | sed 's/ *$//' | paste -sd '|')
[ "$whole" = "L$((safe + 1)) C4 * script 1 | line $((safe + 1)): unknown|operation \"zz\"|not played: line $((safe + 1)): unknown operation|\"zz\"" ] ||
  fail "F4 shows: $whole"
expect_editor_row unsaved 21 "saved the source; world files not written: 1"
expect_editor_row mended 18 '    showText "you asked. Good travels."'
expect_editor_row mended 19 "    goToLabel resting"
expect_editor_row mended 20 "L$((safe + 1)) C1 * script 1 | assembles"
# The refused line's mark in the left margin, gone once it is mended.
[ "$(pixel error 0 "$(cell_y 19)")" != "$(pixel mended 0 "$(cell_y 19)")" ] || fail "the refused line is not marked"
[ "$(pixel mended 0 "$(cell_y 19)")" = "$(pixel mended 0 "$(cell_y 0)")" ] || fail "the mended line is still marked"

# The carter (script 10) at (9, 0) on the map: S opens the text at its header.
expect_editor_row carter 0 "script 10   # the carter: a hint"
expect_editor_row carter 20 "L$carter C1 * script 10 | assembles"
# A drag over "carter" marked it and typing replaced it; a click past the
# next line's end put the cursor at that end.
expect_editor_row pointer 0 "script 10   # the driver: a hint"
expect_editor_row pointer 1 "    label resting #rest"

sed -e "${safe}s/Safe travels/Good travels/" -e "${carter}s/# the carter:/# the driver:/" -e "$((carter + 1))s/\$/ #rest/" \
  "$demo/scripts.txt" >"$work/expected_scripts.txt"
cmp -s "$work/w/scripts.txt" "$work/expected_scripts.txt" ||
  fail "scripts.txt: $(diff "$work/expected_scripts.txt" "$work/w/scripts.txt")"
for f in tiles.png map.txt items.txt; do cmp -s "$work/w/$f" "$demo/$f" || fail "a script edit changed $f"; done
"$bin/fief-world" build "$work/w" "$work/built" >/dev/null || fail "the saved source does not build"
cmp -s "$work/w/WORLD.SCR" "$work/built/WORLD.SCR" || fail "the saved WORLD.SCR is not what fief-world builds"

# The clipboard (the key script's): pasted at the text's start with its line
# ends made the text's own, the first line then marked and copied out, which
# the runner writes into clipboard.txt; nothing saved.
mkdir "$work/clip" && cp "$demo"/*.* "$work/clip/"
mason "$work/clip" "text:s clipboard:\\x23\\spasted\\r\\n chr:22 up chr:2 down chr:3 idle:1 shot:pasted esc esc text:n"
[ "$last" = "end: normal" ] || fail "clipboard: $last: $(cat "$work/stderr")"
expect_editor_row pasted 0 "# pasted"
[ "$(cat "$work/shots/clipboard.txt")" = "# pasted" ] || fail "clipboard.txt holds: $(od -c "$work/shots/clipboard.txt" | head -3)"
[ "$(od -An -c "$work/shots/clipboard.txt" | tr -d ' \n')" = "#pasted\\n" ] || fail "the copied line end is not the text's own"
exit $status
