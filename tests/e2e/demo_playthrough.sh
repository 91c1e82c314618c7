#!/usr/bin/env bash
# The demo world from its start to its exit through the headless runner: the
# run ends normally, and the snapshots show what the play changed, each cell
# compared with its tile in the built WORLD.TIL.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
world="$bin/../worlds/demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "demo_playthrough: $*" >&2; exit 1; }

[ -f "$world/WORLD.000" ] || fail "the demo world is not built in $world"
set +e
"$bin/headless" fief --dir "$world" --keys "$here/demo_playthrough.keys" --out "$work" --idle 50 \
  >"$work/output" 2>"$work/errors"
status=$?
set -e
[ "$status" -eq 0 ] || fail "ended with status $status: $(cat "$work/output" "$work/errors")"
[ "$(tail -n 1 "$work/output")" = "end: normal" ] || fail "the exit was not reached: $(tail -n 1 "$work/output")"
[ ! -s "$work/errors" ] || fail "the engine had notes for the world's author: $(cat "$work/errors")"

# cell SNAPSHOT X Y: the 100 colour numbers of cell (X, Y), row by row
cell() {
  local y
  for y in $(seq 0 9); do od -An -tu1 -v -j $(( (10 * $3 + y) * 320 + 10 * $2 )) -N 10 "$work/$1.raw"; done | tr -s ' \n' ' '
}
# tile N: the 100 pixels of tile N in WORLD.TIL (7-byte header, 104-byte images, 4-byte image header)
tile() { od -An -tu1 -v -j $(( 7 + 104 * $1 + 4 )) -N 100 "$world/WORLD.TIL" | tr -s ' \n' ' '; }
# expect SNAPSHOT X Y TILE WHAT
expect() { [ "$(cell "$1" "$2" "$3")" = "$(tile "$4")" ] || fail "$5: cell ($2, $3) in $1 does not show tile $4"; }

expect answered 25 6 6 "the answer raised the bridge"
expect answered 25 1 16 "the player stands before the warden"
expect final 30 17 16 "the player stands on the exit"
expect final 4 16 24 "the plate is down"
expect final 22 17 1 "the gate is open"
expect final 23 18 34 "the gatekeeper stepped aside, pleased"
expect final 31 5 31 "the turret is switched off"
expect final 8 17 13 "the cracked wall is rubble"
expect final 10 15 1 "the gem was taken"
cmp -s "$work/question.raw" "$work/answered.raw" && fail "the warden's question showed nothing"
cmp -s "$work/answered.raw" "$work/paused.raw" && fail "the pause screen showed nothing"
echo "demo_playthrough: ok"
