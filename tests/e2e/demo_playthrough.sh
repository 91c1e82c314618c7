#!/usr/bin/env bash
# The demo world from its start to its exit through the headless runner: the
# run ends normally, and the snapshots show what the play changed, each cell
# compared with its tile in the built WORLD.TIL, and what the characters say,
# read off the dialogue box. A second run wedges the crate room and has the
# carter put it back; a third takes the warden's other answer.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
world="$bin/../worlds/demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "demo_playthrough: $*" >&2; exit 1; }

[ -f "$world/WORLD.000" ] || fail "the demo world is not built in $world"
# play KEYS END [WORLD]: runs the key script, which must end the run with END
play() {
  set +e
  "$bin/headless" fief --dir "${3:-$world}" --keys "$here/$1" --out "$work" --idle 50 >"$work/output" 2>"$work/errors"
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "$1 ended with status $status: $(cat "$work/output" "$work/errors")"
  [ "$(tail -n 1 "$work/output")" = "end: $2" ] || fail "$1 did not end with $2: $(tail -n 1 "$work/output")"
  [ ! -s "$work/errors" ] || fail "the engine had notes for the world's author: $(cat "$work/errors")"
}
play ../../worlds/demo/plays/playthrough.keys normal

# cell SNAPSHOT X Y: the 100 colour numbers of cell (X, Y), row by row
cell() {
  local y
  for y in $(seq 0 9); do od -An -tu1 -v -j $(( (10 * $3 + y) * 320 + 10 * $2 )) -N 10 "$work/$1.raw"; done | tr -s ' \n' ' '
}
# tile N: the 100 pixels of tile N in WORLD.TIL (7-byte header, 104-byte images, 4-byte image header)
tile() { od -An -tu1 -v -j $(( 7 + 104 * $1 + 4 )) -N 100 "$world/WORLD.TIL" | tr -s ' \n' ' '; }
# expect SNAPSHOT X Y TILE WHAT
expect() { [ "$(cell "$1" "$2" "$3")" = "$(tile "$4")" ] || fail "$5: cell ($2, $3) in $1 does not show tile $4"; }
# says SNAPSHOT WHAT LINE…: the dialogue box shows these lines, from its first
says() {
  local shot=$1 what=$2 row=6 line got; shift 2
  for line in "$@"; do
    got=$("$bin/screen_text" "$work/$shot.raw" $row 6 30)
    [ "$got" = "$(printf '%-30s' "$line")" ] || fail "$what: line $((row - 5)) of the box in $shot reads \"$got\""
    row=$((row + 1))
  done
}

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
says question "the warden asks" "Warden: Halt, traveller! The" "moat runs with fire. How will"
says told "the warden says what the answer does" "Warden: So be it! The bridge" "rises out of the fire." ""
says farewell "the porter says farewell at the exit's door" "Porter: You found the way out!" \
  "Farewell, traveller; the fief" "will tell of your journey." ""

# The crate puzzle: the groove crate and the one that never goes up are marked
# apart from a plain crate, the carter hints at it, and puts a wedged room back.
[ "$(tile 15)" != "$(tile 14)" ] && [ "$(tile 17)" != "$(tile 14)" ] && [ "$(tile 15)" != "$(tile 17)" ] ||
  fail "the marked crates look like the plain one"
play demo_crates.keys "keys used up"
expect pushed 17 4 17 "the barred crate was pushed down"
expect pushed 17 5 15 "the groove crate was pushed down"
says hint "the carter hints at the crates" "Carter: Mind my crates! The" "grooved one runs only up and" \
  "down, the barred one never up." "Push them from above."
says restoring "the carter puts the crates back" "Carter: There, all three are" "back where they started."
expect restored 12 4 14 "the plain crate is back"
expect restored 17 4 15 "the groove crate is back"
expect restored 17 3 17 "the barred crate is back"
expect restored 17 5 1 "the groove crate's last place is floor again"
# The flight over the moat: in a copy whose moat has a way back (column 24),
# the warden's second talk no longer says the bridge is up.
cp -r "$here/../../worlds/demo" "$work/flight-source"
sed -i 's/\^_/._/' "$work/flight-source/map.txt"
"$bin/fief-world" build "$work/flight-source" "$work/flight" >/dev/null || fail "the moat's copy did not build"
play demo_flight.keys "keys used up" "$work/flight"
says again "the warden after the flight" "Warden: It is done, just as" "you asked. Safe travels." ""
echo "demo_playthrough: ok"
