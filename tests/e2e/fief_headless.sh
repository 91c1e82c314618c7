#!/usr/bin/env bash
# fief through the headless runner on a tiny world: three steps right push the
# block, the picture shows player, block and floor where they belong, and the
# walk down and left onto the exit ends the run normally.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "fief_headless: $*" >&2; exit 1; }

mkdir "$work/world" "$work/out"
"$bin/fief-world" build "$(dirname "$0")/tiny_world" "$work/world" || fail "no world built"
cat >"$work/keys" <<'KEYS'
right right right
shot:pushed
down down left left
KEYS

set +e
"$bin/headless" fief --dir "$work/world" --keys "$work/keys" --out "$work/out" >"$work/output" 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || fail "ended with status $status: $(cat "$work/output")"
[ "$(tail -n 1 "$work/output")" = "end: normal" ] || fail "the exit did not end the run: $(tail -n 1 "$work/output")"

# colour CELL_X CELL_Y: the colour number at the centre of that cell
colour() { od -An -tu1 -v -j $(( (10 * $2 + 5) * 320 + 10 * $1 + 5 )) -N 1 "$work/out/pushed.raw" | tr -d ' '; }
[ "$(colour 4 1)" = 16 ] || fail "the player is not on (4, 1)"
[ "$(colour 5 1)" = 4 ] || fail "the block was not pushed to (5, 1)"
[ "$(colour 1 1)" = 1 ] || fail "the start cell does not show its floor"
[ "$(colour 2 3)" = 3 ] || fail "the exit is not drawn"
# The colour table after the fade: entry 16 is the player's white.
[ "$(od -An -tu1 -v -j $((64000 + 48)) -N 3 "$work/out/pushed.raw" | tr -s ' ' | sed 's/^ //')" = "63 63 63" ] ||
  fail "the colours were not faded in"
[ -f "$work/world/WORLD.SCR" ] && [ "$(ls "$work/world" | wc -l)" -eq 5 ] || fail "the world folder was changed"
echo "fief_headless: ok"
