#!/usr/bin/env bash
# Two headless masons on one folder: B opens it, A opens it after B (and is
# told B has it open), plots a wall and saves; B then plots another and
# saves. B's save asks first, and each answer leaves the world files built
# from exactly the source beside them: O with B's map, R with A's.
source "$(dirname "$0")/lib/headless_test.sh" "$1"
built="WORLD.PAL WORLD.TIL WORLD.INV WORLD.SCR WORLD.000"

# The world files are what fief-world builds from the folder's source.
built_from_source() {  # DIR
  rm -rf "$work/rebuilt"
  "$bin/fief-world" build "$1" "$work/rebuilt" >/dev/null || return 1
  local f
  for f in $built; do cmp -s "$1/$f" "$work/rebuilt/$f" || return 1; done
}

# B idles long enough for A's whole run (in polls, not seconds: a busy machine
# gets a longer wait in the next round); a round where B ended first says
# nothing and is run again.
for answer in o r; do
  polls=2000000
  for round in 1 2 3 4 5; do
    dir="$work/$answer$round"
    mkdir -p "$dir" "$work/shots$answer"
    cp "$demo"/*.txt "$demo/tiles.png" "$dir/"
    printf 'right right right right right right right enter left down down space f2 idle:2 esc\n' >"$work/a.keys"
    printf 'idle:%s right right right right right right right enter left down down down down space f2 shot:asked text:%s idle:2 esc\n' \
      "$polls" "$answer" >"$work/b.keys"
    "$bin/headless" mason --dir "$dir" --keys "$work/b.keys" --out "$work/shots$answer" >"$work/b.out" 2>"$work/b.err" &
    b=$!
    sleep 0.3  # B has opened the folder
    "$bin/headless" mason --dir "$dir" --keys "$work/a.keys" --out "$work/shotsA" >"$work/a.out" 2>"$work/a.err"
    kill -0 $b 2>/dev/null && a_first=1 || a_first=0
    wait $b
    [ $a_first = 1 ] && break
    polls=$((polls * 4))
  done
  [ $a_first = 1 ] || fail "$answer: B never outlasted A's run"
  [ "$(tail -n 1 "$work/a.out")" = "end: normal" ] || fail "$answer: A: $(cat "$work/a.out" "$work/a.err")"
  [ "$(tail -n 1 "$work/b.out")" = "end: normal" ] || fail "$answer: B: $(cat "$work/b.out" "$work/b.err")"
  grep -q "this world is open in another mason too" "$work/a.err" || fail "$answer: A was not told: $(cat "$work/a.err")"
  asked="$("$bin/screen_text" "$work/shots$answer/asked.raw" 2 1 40)"
  [ "$asked" = "map.txt changed on disk since it was    " ] || fail "$answer: B's question reads \"$asked\""
  built_from_source "$dir" || fail "$answer: the world files are not built from the source beside them"
  # A's wall went down at column 7 of row 3, B's at column 7 of row 5: the
  # only grid line that differs from the demo's is B's (O) or A's (R).
  grid=$(grep -n '^grid$' "$demo/map.txt" | cut -d: -f1)
  want=$((grid + 2 + 5))
  [ $answer = r ] && want=$((grid + 2 + 3))
  differs=$(diff "$demo/map.txt" "$dir/map.txt" | sed -n 's/^\([0-9]*\)c[0-9]*$/\1/p')
  [ "$differs" = "$want" ] || fail "$answer: map.txt differs from the demo's at line(s) \"$differs\", not $want"
  [ ! -e "$dir/.mason.lock" ] || fail "$answer: the lock file outlived both masons"
done

[ $status -eq 0 ] && echo "mason_two_editors: ok"
exit $status
