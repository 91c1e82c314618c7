#!/usr/bin/env bash
# What fief plays is what was saved: in a folder of a world's source and its
# world files, fief started by hand says when the world files are older than
# the source, fief-world test plays the source, and ./run fief DIR builds the
# world files first when they are missing or older (refusing a source that
# does not build), and starts again on a zip beside recordings made since.
source "$(dirname "$0")/lib/headless_test.sh" "$1"
top=$(cd "$here/../.." && pwd)
older="WORLD.* are older than the source"

# --- fief by hand: one line on standard error, and the old world is played
cp -r "$demo" "$work/old" && "$tool" build "$work/old" "$work/old" || fail "no world built beside its source"
printf 'idle:2\n' >"$work/idle.keys"
fief_err() { "$bin/headless" fief --dir "$1" --keys "$work/idle.keys" --out "$work/shots" 2>&1 >/dev/null; }
[ -z "$(fief_err "$work/old")" ] || fail "fief on world files built after the source said: $(fief_err "$work/old")"
touch -d '2001-02-03 04:05' "$work/old"/WORLD.*
said=$(fief_err "$work/old")
[ "$said" = "fief: $older (tiles.png): fief plays them as they are; fief-world build . . or F2 in mason builds them afresh" ] ||
  fail "fief on world files older than the source said: $said"
# … and the window's fief started there builds nothing first (it stops at once without a display)
cp -p "$work/old/WORLD.000" "$work/old.000"
said=$(cd "$work/old" && unset DISPLAY WAYLAND_DISPLAY && "$bin/fief" 2>&1 </dev/null)
[[ $said == *"built them"* ]] || ! cmp -s "$work/old/WORLD.000" "$work/old.000" || [ "$work/old/WORLD.000" -nt "$work/old.000" ] &&
  fail "fief started in the folder built its world files first: $said"

# --- fief-world test plays the source, not the world files beside it
cp -r "$demo" "$work/mixed" && "$tool" build "$here/tiny_world" "$work/mixed" || fail "no tiny world built"
run test "$work/mixed" --out "$work/plays"
[ $rc -eq 0 ] || fail "fief-world test on a source beside another world's files: status $rc: $out $err"

# --- ./run fief DIR, where ./run builds into this build (not the sanitizer's,
# which has no ./run of its own); with no display fief stops at once after
# the world files are made
if [ "$bin" != "$top/build/bin" ]; then
  echo "saved_world: ./run builds into $top/build, not this build: its part is skipped"
  exit $status
fi
run_fief() {
  (unset DISPLAY WAYLAND_DISPLAY; "$top/run" fief "$1" >"$work/stdout" 2>"$work/stderr" </dev/null)
  rc=$?
  out=$(cat "$work/stdout")
  err=$(cat "$work/stderr")
}
built="./run: the world files in $work/src were missing or older than its source: built them from it"
cp -r "$demo" "$work/src"
run_fief "$work/src"
[[ $out == *"$built"* ]] || fail "./run fief on a source alone did not say it built: $out $err"
"$tool" build "$demo" "$work/demo_built"
for f in "$work/demo_built"/*; do
  cmp -s "$f" "$work/src/$(basename "$f")" || fail "./run fief: $(basename "$f") is not what fief-world builds"
done
[[ $err == *"no display"* ]] || fail "./run fief did not start fief: $err"
run_fief "$work/src"
[[ $out == *"built them"* ]] && fail "./run fief built world files that were up to date"
sed -i '0,/^grid$/!{0,/^#\./s/^#\./#:/}' "$work/src/map.txt"  # a hand edit: cell (0, 0) a fence
run_fief "$work/src"
[[ $out == *"$built"* ]] || fail "./run fief after a hand edit of map.txt did not build: $out $err"
"$tool" build "$work/src" "$work/edit_built"
cmp -s "$work/edit_built/WORLD.000" "$work/src/WORLD.000" || fail "./run fief did not build the hand edit"
cp "$work/src/WORLD.000" "$work/edited.000"
sed -i '0,/^grid$/!{0,/^#/s/^#/./}' "$work/src/map.txt"  # the ring broken
run_fief "$work/src"
[ $rc -eq 1 ] && [[ $err == *"map.txt:"*": error: cell (-1, -1)"*"does not build"* ]] ||
  fail "./run fief on a source that does not build: status $rc: $err"
cmp -s "$work/edited.000" "$work/src/WORLD.000" || fail "./run fief on a broken source wrote WORLD.000"
[[ $err == *"no display"* ]] && fail "./run fief started fief on a source that does not build"

# --- ./run fief WORLD.zip: unpacked beside the zip, its recordings in plays/;
# one recorded there since keeps the next start from refusing the folder
mkdir "$work/zips" && "$tool" pack "$demo" "$work/zips/demo.zip" || fail "the demo does not pack"
run_fief "$work/zips/demo.zip"
[[ $out == *"is unpacked in $work/zips/demo"* ]] && [ -f "$work/zips/demo/plays/playthrough.keys" ] ||
  fail "./run fief WORLD.zip: status $rc: $out $err"
[[ $out == *"built them"* ]] && fail "./run fief WORLD.zip built the world files it had just unpacked"
printf 'right\n' >"$work/zips/demo/plays/fief-20270103-220000.keys"
run_fief "$work/zips/demo.zip"
[[ $err == *"no display"* ]] || fail "./run fief WORLD.zip beside a recording made since: status $rc: $err"
[ -f "$work/zips/demo/plays/fief-20270103-220000.keys" ] || fail "./run fief WORLD.zip removed a recording"
exit $status
