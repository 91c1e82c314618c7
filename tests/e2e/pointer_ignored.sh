#!/usr/bin/env bash
# fief, limner and rove do not read the pointer: each run through the headless
# runner with pointer events between all of its keys gives the same pictures,
# byte for byte, and the same end as the run without them.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "pointer_ignored: $*" >&2; exit 1; }

# with_pointer KEYS: the script with a drag (press, move, release) and a click
# of the second button after each of its tokens
with_pointer() {
  sed -e 's/#.*//' "$1" | tr -s ' \t' '\n\n' | grep -v '^$' |
    awk '{ print; n = NR % 300; printf "press:%d,%d move:%d,%d release:%d,%d press2:5,5 release2:5,5\n", n, NR % 200, 319 - n, 10, 2, 3 }'
}

# compare PROGRAM DIR KEYS: the run with KEYS and the run with the pointer added
compare() {
  local program=$1 dir=$2 keys=$3 run
  with_pointer "$keys" >"$work/$program.pointer.keys"
  grep -q press2 "$work/$program.pointer.keys" || fail "$program: no pointer tokens were added"
  for run in plain pointer; do
    local script=$keys
    [ $run = pointer ] && script="$work/$program.pointer.keys"
    mkdir -p "$work/$program.$run"
    (cd "$dir" && "$bin/headless" "$program" --keys "$script" --clock 1234.5 --out "$work/$program.$run" \
      >"$work/$program.$run.output" 2>&1) || fail "$program ($run) failed: $(cat "$work/$program.$run.output")"
  done
  cmp -s "$work/$program.plain.output" "$work/$program.pointer.output" ||
    fail "$program: the runs ended differently: $(tail -n 2 "$work/$program.plain.output" "$work/$program.pointer.output")"
  local shots
  shots=$(cd "$work/$program.plain" && ls ./*.raw)
  [ -n "$shots" ] || fail "$program: the run took no snapshots"
  for shot in $shots; do
    cmp -s "$work/$program.plain/$shot" "$work/$program.pointer/$shot" || fail "$program: $shot differs with the pointer"
  done
}

mkdir "$work/fief" && cp "$bin/../worlds/demo"/WORLD.* "$work/fief/"
compare fief "$work/fief" "$here/../../worlds/demo/plays/playthrough.keys"

mkdir "$work/limner" && "$bin/limner-files" new "$work/limner" >/dev/null
printf '%s\n' "right right down text:2 space shot:drawn down left pgdn pgup idle:3 shot:moved esc" >"$work/limner.keys"
compare limner "$work/limner" "$work/limner.keys"

mkdir "$work/rove"
printf '%s\n' "right right right down down down text:abc bksp idle:2 shot:walk esc" >"$work/rove.keys"
compare rove "$work/rove" "$work/rove.keys"
