#!/usr/bin/env bash
# rove through the headless runner: three steps right and three down, a typed
# command line, Escape; checks the walker, the bottom row, the end and the
# maze's dependence on the clock alone.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "rove_headless: $*" >&2; exit 1; }

# run NAME CLOCK: runs the script in $work/keys with that clock reading into $work/NAME
run() {
  mkdir -p "$work/$1"
  set +e
  "$bin/headless" rove --keys "$work/keys" --clock "$2" --out "$work/$1" >"$work/$1/output" 2>&1
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "run $1 ended with status $status: $(cat "$work/$1/output")"
  [ "$(tail -n 1 "$work/$1/output")" = "end: normal" ] || fail "run $1: $(tail -n 1 "$work/$1/output")"
}

# bytes FILE X Y COUNT: the colour numbers of COUNT pixels from (X, Y) along the row
bytes() { od -An -tu1 -v -j $(($3 * 320 + $2)) -N "$4" "$1" | tr -s ' \n' '\n' | grep -v '^$'; }

cat >"$work/keys" <<'KEYS'
right right right down down down
text:abc bksp
idle:2 shot:walk
esc
KEYS

run first 1234.5
shot=$work/first/walk.raw
[ "$(stat -c %s "$shot")" -eq $((64000 + 768)) ] || fail "walk.raw has the wrong size"

# The walker's 9 × 9 square of colour 15 is centred on (101, 102), with no
# colour 15 just left and right of it.
for y in $(seq 98 106); do
  [ "$(bytes "$shot" 97 "$y" 9 | sort -u)" = 15 ] || fail "walker row $y is not all colour 15"
  [ "$(bytes "$shot" 96 "$y" 1)" != 15 ] || fail "colour 15 left of the walker on row $y"
  [ "$(bytes "$shot" 106 "$y" 1)" != 15 ] || fail "colour 15 right of the walker on row $y"
done

# The bottom text row shows ">ab": glyph pixels in its first three cells, and
# nothing but colour 0 after them.
for y in $(seq 192 199); do
  [ "$(bytes "$shot" 24 "$y" 296 | sort -u)" = 0 ] || fail "text beyond \">ab\" on row $y"
done
for cell in 0 1 2; do
  lit=$(for y in $(seq 192 199); do bytes "$shot" $((cell * 8)) "$y" 8; done | grep -c '^15$' || true)
  [ "$lit" -gt 0 ] || fail "text cell $((cell + 1)) is empty"
done

# The same clock reading gives the same picture, another one another maze.
run again 1234.5
cmp -s "$shot" "$work/again/walk.raw" || fail "two runs with the same clock differ"
run other 40000
cmp -s "$shot" "$work/other/walk.raw" && fail "two clock readings gave the same picture"
echo "rove_headless: ok"
