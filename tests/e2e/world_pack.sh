#!/usr/bin/env bash
# A world as one zip from the command line: pack gives the same bytes for the
# same world whatever the files' dates and the time zone, unpack beside the
# zip gives every file back and fief plays the result through the runner, and
# neither writes over files that are not the world's; a world's recordings
# (plays/) go with it.
source "$(dirname "$0")/lib/headless_test.sh" "$1"

for args in "pack" "pack a b c" "unpack" "unpack a b c"; do
  # shellcheck disable=SC2086
  run $args
  [ $rc -eq 2 ] || fail "fief-world $args: status $rc, not 2"
done

# --- the same world, the same bytes
cp -r "$here/tiny_world" "$work/tiny"
run pack "$work/tiny" "$work/tiny.zip"
[ $rc -eq 0 ] || fail "pack: status $rc: $err"
touch -d '2001-02-03 04:05' "$work/tiny"/*
TZ=KIR-14 "$tool" pack "$work/tiny/" "$work/again.zip" || fail "pack again failed"
cmp -s "$work/tiny.zip" "$work/again.zip" || fail "the same world packed twice gave different bytes"

# --- without a name, NAME.world.zip in the current folder (the desktop's file type)
mkdir "$work/named"
(cd "$work/named" && "$tool" pack "$work/tiny" >"$work/stdout" 2>"$work/stderr")
[ "$(cat "$work/stdout")" = tiny.world.zip ] && cmp -s "$work/tiny.zip" "$work/named/tiny.world.zip" ||
  fail "pack without a name: \"$(cat "$work/stdout")\" $(cat "$work/stderr"), $(ls "$work/named")"

# --- unpacked beside the zip, under the world's name, and played
mkdir "$work/share" && cp "$work/tiny.zip" "$work/share/"
run unpack "$work/share/tiny.zip"
[ $rc -eq 0 ] && [ "$out" = "$work/share/tiny" ] || fail "unpack beside the zip: status $rc, printed \"$out\": $err"
"$tool" build "$work/tiny" "$work/built" || fail "no world built"
for f in "$work/tiny"/* "$work/built"/*; do
  cmp -s "$f" "$work/share/tiny/$(basename "$f")" || fail "$(basename "$f") did not come back as it was"
done
[ "$(ls "$work/share/tiny" | wc -l)" -eq 9 ] || fail "unpack made other files: $(ls "$work/share/tiny")"
printf 'right right right\ndown down left left\n' >"$work/keys"
mkdir -p "$work/shots"
"$bin/headless" fief --dir "$work/share/tiny" --keys "$work/keys" --out "$work/shots" >"$work/played" 2>&1
[ "$(tail -n 1 "$work/played")" = "end: normal" ] || fail "fief on the unpacked world: $(tail -n 3 "$work/played")"

# --- the folder holding that world is used again; one holding anything else is not touched
run unpack "$work/share/tiny.zip"
[ $rc -eq 0 ] && [ "$out" = "$work/share/tiny" ] || fail "unpack over the same world: status $rc: $err"
echo "# mine" >>"$work/share/tiny/map.txt"
cp "$work/share/tiny/map.txt" "$work/mine.txt"
run unpack "$work/share/tiny.zip"
[ $rc -eq 1 ] || fail "unpack over a changed world: status $rc, not 1"
[[ $err == *"$work/share/tiny: already holds files that are not this world's (map.txt differs); nothing written"* ]] ||
  fail "unpack over a changed world said: $err"
cmp -s "$work/share/tiny/map.txt" "$work/mine.txt" || fail "unpack wrote over a changed map.txt"
mkdir "$work/other" && echo notes >"$work/other/notes.txt"
run unpack "$work/tiny.zip" "$work/other"
[ $rc -eq 1 ] && [ "$(ls "$work/other")" = notes.txt ] || fail "unpack into a folder of other files: status $rc, $(ls "$work/other")"

# --- pack writes over no other file, and refuses a source with errors
echo mine >"$work/taken.zip"
run pack "$work/tiny" "$work/taken.zip"
[ $rc -eq 1 ] && [ "$(cat "$work/taken.zip")" = mine ] || fail "pack over another file: status $rc"
[[ $err == *"taken.zip: already exists; pack writes no file over another"* ]] || fail "pack over another file said: $err"
run pack "$work/tiny" "$work/tiny.zip"
[ $rc -eq 0 ] || fail "pack over the same zip: status $rc: $err"
run pack "$work/share/tiny" "$work/broken.zip"
[ $rc -eq 0 ] || fail "a comment in map.txt broke the world: $err"
printf 'script 9\n    jump\n' >>"$work/share/tiny/scripts.txt"
run pack "$work/share/tiny" "$work/broken2.zip"
[ $rc -eq 1 ] && [ ! -e "$work/broken2.zip" ] || fail "pack of a broken source: status $rc"
[[ $err == *'error: unknown operation "jump"'* ]] || fail "pack of a broken source said: $err"

# --- a world folder without its source is packed with the source dump gives
run pack "$work/built" "$work/built.zip"
[ $rc -eq 0 ] || fail "pack of a world's five files: status $rc: $err"
run unpack "$work/built.zip" "$work/from_built"
[ $rc -eq 0 ] && [ -f "$work/from_built/map.txt" ] && cmp -s "$work/built/WORLD.000" "$work/from_built/WORLD.000" ||
  fail "unpack of a packed world folder: status $rc: $err"

# --- a world's recordings go where it goes: packed from its plays/, unpacked
# into plays/ and played from the zip; one recorded there since the unpack
# keeps the folder the world's, and stays
mkdir -p "$work/rec/plays" && cp "$here/tiny_world"/* "$work/rec/"
printf 'right right right\ndown down left left\n' >"$work/rec/plays/walk.keys"
run pack "$work/rec" "$work/rec.zip"
[ $rc -eq 0 ] || fail "pack of a world with a recording: status $rc: $err"
mkdir "$work/share_rec" && cp "$work/rec.zip" "$work/share_rec/"
run unpack "$work/share_rec/rec.zip"
cmp -s "$work/rec/plays/walk.keys" "$work/share_rec/rec/plays/walk.keys" || fail "unpack: the recording did not come back"
run test "$work/share_rec/rec.zip" --out "$work/rec_plays"
[ $rc -eq 0 ] && [[ $out == *"rec.zip/plays/walk.keys: exit after"*": ok"* ]] || fail "the zip's recording: status $rc: $out $err"
printf 'right\n' >"$work/share_rec/rec/plays/fief-20270103-220000.keys"
run unpack "$work/share_rec/rec.zip"
[ $rc -eq 0 ] && [ "$out" = "$work/share_rec/rec" ] || fail "unpack beside a recording made since: status $rc: $err"
[ -f "$work/share_rec/rec/plays/fief-20270103-220000.keys" ] || fail "unpack removed a recording made since"
run pack "$work/share_rec/rec" "$work/rec2.zip"
"$tool" unpack "$work/rec2.zip" "$work/rec2" >/dev/null 2>&1
[ "$(ls "$work/rec2/plays" 2>&1)" = "fief-20270103-220000.keys
walk.keys" ] || fail "the recording made since was not packed: $(ls "$work/rec2/plays" 2>&1)"
printf 'right\n' >"$work/rec/plays/.hidden.keys"
run pack "$work/rec" "$work/rec3.zip"
[ $rc -eq 1 ] && [ ! -e "$work/rec3.zip" ] && [[ $err == *'rec/plays/.hidden.keys: ".hidden.keys" is not a recording'"'"'s name'* ]] ||
  fail "pack of a recording of an unsafe name: status $rc: $err"

[ $status -eq 0 ] && echo "world_pack: ok"
exit $status
