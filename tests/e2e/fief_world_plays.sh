#!/usr/bin/env bash
# fief-world test: a world's plays (from its folder, its source or its zip)
# run headless and judged by how the world ended; exit 0 when it ended as
# expected, 1 when not (or the world or the recording is bad), 2 for wrong
# usage; the final pictures written to --out.
set -uo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../../worlds/demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect WHAT STATUS ARGS…: runs fief-world test ARGS, its output in $out
expect() {
  local what=$1 status=$2; shift 2
  out=$("$bin/fief-world" test "$@" 2>&1)
  local got=$?
  [ "$got" = "$status" ] || fail "$what: status $got, expected $status: $out"
}

expect "the demo's plays" 0 "$demo" --out "$work/plays"
[[ $out =~ playthrough.keys:\ exit\ after\ [0-9]+\ frames,\ .*/playthrough/final.png:\ ok ]] || fail "the play's line: $out"
[ "$(wc -c <"$work/plays/playthrough/final.raw")" = 64768 ] || fail "no final picture of the play-through"
[ -f "$work/plays/playthrough/question.png" ] || fail "the play's own shots are not beside it"
expect "the play-through expected to end at game over" 1 "$demo" --expect gameover --out "$work/other"
[[ $out == *"exit after"*"expected gameover"* ]] || fail "the unexpected end is not told: $out"

printf 'esc\n' >"$work/escape.keys"
expect "Escape expected to stop, on the built world" 0 "$bin/../worlds/demo" "$work/escape.keys" --expect stop --out "$work/esc"
[ -f "$work/esc/final.png" ] || fail "no final picture of a single recording"
expect "Escape expected at the exit" 1 "$demo" "$work/escape.keys" --out "$work/esc"
"$bin/fief-world" pack "$demo" "$work/demo.zip" >/dev/null 2>&1 || fail "the demo does not pack"
expect "the play-through of the packed world" 0 "$work/demo.zip" "$demo/plays/playthrough.keys" --out "$work/zip"
printf 'no zip' >"$work/bad.zip"
expect "a zip that is none" 1 "$work/bad.zip" "$work/escape.keys"
[[ $out == *"bad.zip: not a zip"* ]] || fail "the bad zip is not named: $out"
printf 'right\njump\n' >"$work/bad.keys"
expect "a recording with a bad token" 1 "$demo" "$work/bad.keys" --out "$work/bad"
[[ $out == *"bad.keys:2: \"jump\": unknown token"* ]] || fail "the bad token is not named: $out"

mkdir "$work/noplays" && cp "$demo"/*.* "$work/noplays/"
expect "a world without plays" 1 "$work/noplays"
[[ $out == *"noplays/plays: no recordings"* ]] || fail "the missing plays are not named: $out"
"$bin/fief-world" pack "$work/noplays" "$work/noplays.zip" >/dev/null 2>&1 || fail "the world without plays does not pack"
expect "a zip without plays" 1 "$work/noplays.zip"
[ "$out" = "fief-world: $work/noplays.zip: no recordings (plays/*.keys) in the zip to play" ] ||
  fail "the zip's missing plays are not named as the zip's: $out"
cp -r "$demo" "$work/broken" && sed -i 's/^legend$/legend\n"~" 300 1 0 0/' "$work/broken/map.txt"
expect "a source with an error" 1 "$work/broken" --out "$work/broken_out"
[[ $out == *"map.txt"*"error"* ]] || fail "the source's error is not reported: $out"

for usage in "" "--expect" "$demo --expect later" "$demo a.keys b.keys" "$demo --out"; do
  # shellcheck disable=SC2086
  expect "usage: test $usage" 2 $usage
done

[ "$failures" = 0 ] || exit 1
echo "fief_world_plays: ok"
