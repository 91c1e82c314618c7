#!/usr/bin/env bash
# limner through the headless runner and limner-files: a starter set that is
# never made over existing files, a plotted and stored pixel that the save
# writes, and the frames through a PNG sheet and back.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "limner_headless: $*" >&2; exit 1; }
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }

# The pixel (x, y) of slot n, Continual: behind the file's 7-byte header, the
# slot's 154 · n bytes and the block's 4-byte header.
slot_pixel() { echo $((7 + 154 * $1 + 4 + 12 * $3 + $2)); }

sprites=$work/sprites
"$bin/limner-files" new "$sprites" || fail "no starter set"
cp -r "$sprites" "$work/starter"
set +e
"$bin/limner-files" new "$sprites" 2>"$work/refused"
status=$?
set -e
[ "$status" -ne 0 ] || fail "a second new over existing files succeeded"
grep -q "nothing was written" "$work/refused" || fail "the refusal does not say so: $(cat "$work/refused")"
diff -r "$work/starter" "$sprites" >/dev/null || fail "a refused new changed the files"

# Colour 1, the top-left pixel, stored by the next frame, saved, stopped.
cat >"$work/keys" <<'KEYS'
text:2 space text:+ f1 esc
KEYS
mkdir "$work/out"
"$bin/headless" limner --dir "$sprites" --keys "$work/keys" --out "$work/out" >"$work/output" 2>&1 || true
[ "$(tail -n 1 "$work/output")" = "end: stop" ] || fail "the run ended as: $(tail -n 1 "$work/output")"
[ "$(byte "$sprites/SPRITES.NEW" "$(slot_pixel 0 0 0)")" = 1 ] || fail "the saved bank does not hold the pixel"
[ "$(byte "$work/out/final.raw" $((11 * 320 + 161)))" = 1 ] || fail "the redrawn preview does not show the pixel"
cmp -s "$work/starter/PALETTE.NEW" "$sprites/PALETTE.NEW" || fail "the palette changed"

# A sheet exported and imported unchanged gives the same bank.
"$bin/limner-files" export "$sprites" "$work/sheet.png" || fail "export failed"
[ "$(identify -format '%w %h' "$work/sheet.png")" = "48 612" ] || fail "the sheet has the wrong size"
cp "$sprites/SPRITES.NEW" "$work/before.new"
"$bin/limner-files" import "$sprites" "$work/sheet.png" >"$work/said" || fail "import of the exported sheet failed"
cmp -s "$work/before.new" "$sprites/SPRITES.NEW" || fail "an unchanged sheet changed the bank"
[ "$(cat "$work/said")" = "limner-files: wrote $sprites/SPRITES.NEW: 0 of 204 frames changed" ] ||
  fail "the import said: $(cat "$work/said")"

# A pixel of colour 1 drawn into frame 1 of page 0 at (1, 0) reaches its slot.
convert "$work/sheet.png" -fill '#0000AA' -draw 'point 13,0' "$work/drawn.png"
"$bin/limner-files" import "$sprites" "$work/drawn.png" >"$work/said" || fail "import of a drawn sheet failed"
grep -q ": 1 of 204 frames changed$" "$work/said" || fail "the import said: $(cat "$work/said")"
[ "$(byte "$sprites/SPRITES.NEW" "$(slot_pixel 1 1 0)")" = 1 ] || fail "the drawn pixel is not in slot 1"

# A colour the editor does not have, and a sheet of the wrong size, are refused and write nothing.
cp "$sprites/SPRITES.NEW" "$work/before.new"
convert "$work/sheet.png" -fill '#123456' -draw 'point 5,30' "$work/foreign.png"
set +e
"$bin/limner-files" import "$sprites" "$work/foreign.png" 2>"$work/refused"; foreign=$?
convert "$work/sheet.png" -crop 48x600+0+0 +repage "$work/small.png"
"$bin/limner-files" import "$sprites" "$work/small.png" 2>"$work/refused-size"; small=$?
set -e
[ "$foreign" -ne 0 ] && grep -q "pixel (5, 30)" "$work/refused" ||
  fail "a foreign colour was not refused: $(cat "$work/refused")"
[ "$small" -ne 0 ] && grep -q "48 x 600" "$work/refused-size" || fail "a small sheet was not refused"
cmp -s "$work/before.new" "$sprites/SPRITES.NEW" || fail "a refused import changed the bank"
echo "limner_headless: ok"
