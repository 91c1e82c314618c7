#!/usr/bin/env bash
# A world's author never locked out, headless: the demo's playfield cleared
# and saved with check's error (the source saved, no world files, the status
# bar saying so), opened again with the error listed, mended in the script
# editor and saved with its world files; then, through ./run, fief plays what
# was saved, a hand edit of map.txt, and the world's zip again beside a
# recording made in its plays/.
source "$(dirname "$0")/lib/mason.sh" "$1"
top=$(cd "$here/../.." && pwd)
text_row() { "$bin/screen_text" "$work/shots/$1.raw" "$2" 1 40; }
# The status bar's message, which may go on in its second row, as one line.
bar() { echo $(text_row "$1" "$2") $(text_row "$1" $(($2 + 1))); }
built_as_source() {
  "$tool" build "$1" "$work/expected" >/dev/null 2>&1 || return 1
  for f in "$work/expected"/*; do cmp -s "$f" "$1/$(basename "$f")" || return 1; done
}

mkdir "$work/mine" && cp "$demo"/*.* "$work/mine/"
# B at (0, 0) and at (31, 19), Backspace: the playfield cleared; F2.
mason "$work/mine" "home pgup text:b end pgdn text:b bksp" "f2 idle:2 shot:saved" "esc"
[ "$last" = "end: normal" ] || fail "clearing and saving: $last: $(cat "$work/stderr")"
[ "$(bar saved 1)" = "saved the source; world files not written: 1 error, L lists it" ] ||
  fail "F2 with an error said: $(bar saved 1)"
ls "$work/mine"/WORLD.* >/dev/null 2>&1 && fail "F2 with an error wrote world files"
cmp -s "$work/mine/map.txt" "$demo/map.txt" && fail "F2 with an error did not save map.txt"

# Opened again: the error listed, then the map with the count on the bar.
mason "$work/mine" "idle:2 shot:listed enter idle:2 shot:opened esc"
[ "$last" = "end: normal" ] || fail "the saved world was not opened: $last: $(cat "$work/stderr")"
grep -q "^mason: scripts.txt:[0-9]*: error: script 8, position 23: actor 10 does not exist" "$work/stderr" ||
  fail "the error is not on standard error: $(cat "$work/stderr")"
[[ "$(text_row listed 2)" == "scripts.txt:"*": error: script 8, "* ]] || fail "the error is not listed: $(text_row listed 2)"
[[ "$(text_row opened 24)" == *" 1 error" ]] || fail "the status bar does not count the error: $(text_row opened 24)"

# Mended: the sendSignal to the actor no longer there found and cut; F2.
mason "$work/mine" "enter" "text:s chr:6 text:sendSignal space text:10 enter home chr:2 down chr:24 esc" \
  "f2 idle:2 shot:mended" "esc"
[ "$(echo $(text_row mended 24))" = "saved: the source and the world files" ] ||
  fail "F2 after the mend said: $(text_row mended 24)"
grep -q "sendSignal 10" "$work/mine/scripts.txt" && fail "the mend was not saved"
built_as_source "$work/mine" || fail "the world files are not what the saved source builds to"

if [ "$bin" != "$top/build/bin" ]; then
  echo "author_path: ./run builds into $top/build, not this build: its part is skipped"
  exit $status
fi
# ./run fief DIR with no display: fief stops at once, after the world files are made.
run_fief() {
  (unset DISPLAY WAYLAND_DISPLAY; "$top/run" fief "$1" >"$work/stdout" 2>"$work/stderr" </dev/null)
  out=$(cat "$work/stdout") err=$(cat "$work/stderr")
  [[ $err == *"no display"* ]] || fail "./run fief $1 did not start fief: $out $err"
}
run_fief "$work/mine"
[[ $out == *"built them"* ]] && fail "./run fief built world files F2 had just written"
[[ $err == *"older than the source"* ]] && fail "fief found the world files F2 wrote older than the source"
sed -i '0,/^grid$/!{0,/^#\./s/^#\./##/}' "$work/mine/map.txt"  # by hand: a wall at (0, 0)
run_fief "$work/mine"
[[ $out == *"world files in $work/mine were missing or older than its source: built them"* ]] ||
  fail "./run fief after a hand edit did not build: $out"
built_as_source "$work/mine" || fail "./run fief did not build the hand edit"

# A recording in the world's plays/ goes with its zip, and the zip starts again beside it.
mkdir "$work/mine/plays" && printf 'idle:5\nesc\n' >"$work/mine/plays/fief-20270103-220000.keys"
mkdir "$work/share" && "$tool" pack "$work/mine" "$work/share/mine.zip" || fail "the mended world does not pack"
run_fief "$work/share/mine.zip"
cmp -s "$work/mine/plays/fief-20270103-220000.keys" "$work/share/mine/plays/fief-20270103-220000.keys" ||
  fail "the recording did not come out of the zip"
printf 'right\nesc\n' >"$work/share/mine/plays/fief-20270103-221500.keys"
run_fief "$work/share/mine.zip"
[ "$(ls "$work/share/mine/plays" | grep -c 'fief-.*\.keys')" = 2 ] || fail "a recording was lost: $(ls "$work/share/mine/plays")"
exit $status
