#!/usr/bin/env bash
# Regenerates the pictures under docs/ from the current build: the demo world
# as fief-world renders it, the warden's question and the pause screen from a
# headless play of the demo, rove after a short walk, limner's editor screen
# with a frame drawn, mason marking a block, its tile painter, its script
# editor and the dialogue box it previews. Every picture is shown at twice
# its size.
#   tools/make-pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
docs="$here/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" -j4 >/dev/null
bin="$build/bin"
double() { convert "$1" -scale 200% "$2"; }  # sharp pixels, twice the size

# fief: the demo world's first picture, its dialogue box and its pause screen.
"$bin/fief-world" render "$build/worlds/demo" "$docs/fief.png" --scale 2
"$bin/headless" fief --dir "$build/worlds/demo" --keys "$here/worlds/demo/plays/playthrough.keys" --out "$work" >/dev/null
double "$work/question.png" "$docs/fief-dialogue.png"
double "$work/paused.png" "$docs/fief-pause.png"

# rove: a few steps and a command typed, on a fixed clock so the maze is always the same.
printf 'right right right down down down text:look shot:rove esc\n' >"$work/rove.keys"
"$bin/headless" rove --keys "$work/rove.keys" --clock 45296.37 --out "$work" >/dev/null
double "$work/rove.png" "$docs/rove.png"

# limner: a face drawn on the zoom grid of a starter set, in yellow (the
# colour menu's 15th entry), the cursor back at the top left.
face='....####....
..########..
.##########.
.##..##..##.
###..##..###
############
############
##.######.##
.##.####.##.
.###....###.
..########..
....####....'
"$bin/limner-files" new "$work/limner" >/dev/null
{
  echo "text:22222222222222"
  while read -r row; do
    keys=""
    for ((x = 0; x < 12; x++)); do
      [ "${row:x:1}" = "#" ] && keys+="space "
      keys+="right "
    done
    echo "${keys}down"
  done <<<"$face"
  echo "shot:limner esc"
} >"$work/limner.keys"
"$bin/headless" limner --dir "$work/limner" --keys "$work/limner.keys" --out "$work" >/dev/null
double "$work/limner.png" "$docs/limner.png"

# mason: the demo world's source, a wall picked into pen slot 1, a block being
# marked in the middle room.
mkdir "$work/mason" && cp -r "$here"/worlds/demo/* "$work/mason/"
printf '%s\n' "right right right right right right right enter" \
  "right right right right right right right right down down down down down down down down down" \
  "text:b right right right right down down text:4 idle:1 shot:mason esc" >"$work/mason.keys"
"$bin/headless" mason --dir "$work/mason" --keys "$work/mason.keys" --out "$work" >/dev/null 2>&1
double "$work/mason.png" "$docs/mason.png"

# mason's tile painter on the wall tile, the pixel cursor on a brick's edge,
# the pen colour the one under it.
printf '%s\n' "right right right right right right right text:p right right right down down enter idle:1 shot:painter esc esc" \
  >"$work/painter.keys"
"$bin/headless" mason --dir "$work/mason" --keys "$work/painter.keys" --out "$work" >/dev/null 2>&1
double "$work/painter.png" "$docs/mason_painter.png"

# The box the warden's first talk opens, previewed from its first line in
# mason's script editor; then an operand too many typed after the warden's
# question: the line refused and marked, the status line saying why.
# (chr:6 is Ctrl+F, which finds a text and marks it; chr:2, Ctrl+B, drops the mark.)
printf '%s\n' "text:s chr:6 text:Halt enter f3 idle:1 shot:preview space" \
  "chr:6 bksp bksp bksp bksp text:askChoice enter chr:2 end space text:3 idle:1 shot:scripts esc esc text:n" \
  >"$work/scripts.keys"
"$bin/headless" mason --dir "$work/mason" --keys "$work/scripts.keys" --out "$work" >/dev/null 2>&1
double "$work/scripts.png" "$docs/mason_scripts.png"
double "$work/preview.png" "$docs/mason_box_preview.png"
ls -l "$docs"
