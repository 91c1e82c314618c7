#!/usr/bin/env bash
# mason through the headless runner: a small world made from a new folder and
# saved, compared byte for byte with the expected one; the demo world opened and
# saved unchanged; a play-test into the exit and back; the question on Escape;
# sources with errors opened (a scripts.txt that does not assemble too),
# unreadable ones refused; a folder of world files dumped to source first;
# pointer strokes on the map and in the tile painter.
source "$(dirname "$0")/lib/headless_test.sh" "$1"
expected="$here/mason/expected_world"
sources="tiles.png map.txt items.txt scripts.txt"
built="WORLD.PAL WORLD.TIL WORLD.INV WORLD.SCR WORLD.000"

# mason DIR KEYS: runs mason in DIR with the key script KEYS; sets rc, last (the
# runner's last line) and err
mason() {
  mkdir -p "$work/shots"
  "$bin/headless" mason --dir "$1" --keys "$2" --out "$work/shots" >"$work/stdout" 2>"$work/stderr"
  rc=$?
  last=$(tail -n 1 "$work/stdout")
  err=$(cat "$work/stderr")
}
keys() { printf '%s\n' "$@" >"$work/keys"; }
same_files() {  # DIR_A DIR_B FILES...
  local a=$1 b=$2 f
  shift 2
  for f in "$@"; do cmp -s "$a/$f" "$b/$f" || { echo "$f differs"; return 1; }; done
}
no_world_files() { ! ls "$1"/WORLD.* >/dev/null 2>&1; }

# --- a small world from a new folder: plots, a form edit, a fill undone and
# redone, a block copied and pasted, a block cut, saved
mkdir "$work/new"
mason "$work/new" "$here/mason/small_world.keys"
[ "$rc" -eq 0 ] && [ "$last" = "end: normal" ] || fail "small world: status $rc, $last: $err"
case "$err" in *"a copy of the demo world's source"*) ;; *) fail "small world: the new folder was not said to be a copy: $err" ;; esac
same_files "$work/new" "$expected" $sources || fail "small world: a source file is not the expected one"
"$bin/fief-world" build "$expected" "$work/expected_built" >/dev/null || fail "the expected world does not build"
same_files "$work/new" "$work/expected_built" $built || fail "small world: a built file is not what fief-world builds"

# --- worlds opened and saved unchanged: every source file as it was, and the
# world files what fief-world builds from them
keys f2 idle:2 esc
for world in "$demo" "$here/tiny_world" "$expected"; do
  name=$(basename "$world")
  mkdir "$work/$name" && cp -r "$world"/* "$work/$name/"
  mason "$work/$name" "$work/keys"
  [ "$last" = "end: normal" ] || fail "$name: $last: $err"
  same_files "$work/$name" "$world" $sources || fail "$name: saving unchanged changed a source file"
  "$bin/fief-world" build "$world" "$work/${name}_built" >/dev/null
  same_files "$work/$name" "$work/${name}_built" $built || fail "$name: a built file is not what fief-world builds"
done

# --- a play-test from beside the exit walks into it and comes back; the wall
# plotted before it is undone after it, so Escape then leaves without asking,
# and nothing was written into the world's folder
mkdir "$work/play" && cp -r "$demo"/* "$work/play/"
pick_wall="right right right right right right right enter"  # the wall at (8, 1) into the pen
keys $pick_wall end left left $(printf 'down %.0s' $(seq 16)) space \
     f6 idle:3 right idle:3 shot:back text:u esc
mason "$work/play" "$work/keys"
[ "$last" = "end: normal" ] || fail "play-test: $last (the undo history did not survive the play?): $err"
no_world_files "$work/play" || fail "play-test: world files were written into the world's folder"
same_files "$work/play" "$demo" $sources || fail "play-test: the source changed"

# --- a play-test that ends in fief's error report: back in the editor, the
# status bar says what the report said and names the cell; the world is as it was
mkdir "$work/broken" && cp -r "$here/tiny_world"/* "$work/broken/"
sed -i 's/^"O" portal.*/&\n"A" actor    5 1   1    # sets a wall on the ring, off the screen/; s/^#\.\.\.\.B\.\.\./#....B..A/' "$work/broken/map.txt"
printf 'script 1\n    setCell 32 5 wall 2 0 0\n' >"$work/broken/scripts.txt"
cp -r "$work/broken" "$work/broken_before"
keys f5 idle:20 space idle:3 shot:reported esc
mason "$work/broken" "$work/keys"
[ "$last" = "end: normal" ] || fail "play-test into a report: $last: $err"
# the row above the pens' strip, and the rest of the message over the strip, cut at a blank
said="$("$bin/screen_text" "$work/shots/reported.raw" 24 1 40)|$("$bin/screen_text" "$work/shots/reported.raw" 25 1 40)"
case "$said" in "play: Illegal function call: cell (32,  |5) lies off the screen "*) ;; *) fail "play-test into a report: the status bar says: $said" ;; esac
diff -r "$work/broken" "$work/broken_before" >/dev/null || fail "play-test into a report: the world's folder changed"

# --- Escape with unsaved changes asks: Escape stays, N leaves without saving
mkdir "$work/ask" && cp -r "$demo"/* "$work/ask/"
keys $pick_wall home space esc idle:2 shot:asked esc idle:2 shot:stayed esc text:n
mason "$work/ask" "$work/keys"
[ "$last" = "end: normal" ] || fail "Escape, N: $last"
[ -f "$work/shots/asked.png" ] && [ -f "$work/shots/stayed.png" ] || fail "Escape with changes did not ask, or Escape did not stay"
same_files "$work/ask" "$demo" $sources || fail "Escape, N: the source was written"
no_world_files "$work/ask" || fail "Escape, N: world files were written"
# … and Y saves, then leaves
keys $pick_wall home space esc text:y
mason "$work/ask" "$work/keys"
[ "$last" = "end: normal" ] || fail "Escape, Y: $last"
cmp -s "$work/ask/map.txt" "$demo/map.txt" && fail "Escape, Y: map.txt was not saved"
for f in $built; do [ -f "$work/ask/$f" ] || fail "Escape, Y: $f was not built"; done
# Escape on a world as saved leaves at once
keys esc
mason "$work/ask" "$work/keys"
[ "$last" = "end: normal" ] || fail "Escape on a saved world: $last"

# --- a save that fails (map.txt may not be written) writes nothing and says
# why; the edit stays unsaved, so Escape still asks
mkdir "$work/readonly" && cp -r "$demo"/* "$work/readonly/" && chmod 444 "$work/readonly/map.txt"
keys $pick_wall home space idle:2 shot:plotted f2 idle:2 shot:refused esc idle:2 shot:still_asked text:n
mason "$work/readonly" "$work/keys"
[ "$last" = "end: normal" ] || fail "failed save: $last"
[ -f "$work/shots/still_asked.png" ] || fail "failed save: the editor forgot its unsaved change"
no_world_files "$work/readonly" || fail "failed save: world files were written beside a map.txt that was not"
same_files "$work/readonly" "$demo" $sources || fail "failed save: a source file changed"
bar_row() { dd if="$1" bs=320 skip=184 count=8 status=none; }  # the status bar's first row of text
[ "$(bar_row "$work/shots/plotted.raw" | od -An -v)" != "$(bar_row "$work/shots/refused.raw" | od -An -v)" ] ||
  fail "failed save: the status bar says nothing"

# --- a source check finds errors in opens with them listed, and the status
# bar counts them; F2 then saves the source and writes no world files
mkdir "$work/ring" && cp -r "$demo"/* "$work/ring/"
line=$(grep -n '^grid$' "$demo/map.txt" | cut -d: -f1)
sed -i "$((line + 1))s/^#/./" "$work/ring/map.txt"  # a floor cell on the ring
keys enter idle:2 shot:ring_opened f2 idle:2 shot:ring_saved esc
mason "$work/ring" "$work/keys"
[ "$rc" -eq 0 ] && [ "$last" = "end: normal" ] || fail "ring error: not opened: status $rc, $last: $err"
case "$err" in *"map.txt:$((line + 1)): error: cell (-1, -1)"*) ;; *) fail "ring error not listed with its line: $err" ;; esac
bar=$("$bin/screen_text" "$work/shots/ring_opened.raw" 24 1 40)
[ "${bar: -8}" = " 1 error" ] || fail "ring error: the status bar does not count it: $bar"
# the message wraps at a blank from row 1 onto the row of the pens' strip
said=$(echo "$("$bin/screen_text" "$work/shots/ring_saved.raw" 24 1 40) $("$bin/screen_text" "$work/shots/ring_saved.raw" 25 1 40)" | tr -s ' ')
case "$said" in "saved the source; world files not written: 1 error, L lists it "*) ;;
  *) fail "ring error: F2 did not say what it saved: $said" ;; esac
no_world_files "$work/ring" || fail "ring error: world files were written"

# --- a scripts.txt with a typo (a hand edit) opens, its error listed and
# counted; F2 saves the source only; mended in the script editor (found and
# typed over), F2 writes the world files
mkdir "$work/typo" && cp -r "$demo"/* "$work/typo/"
typo=$(grep -n -m1 'goToLabel resting' "$demo/scripts.txt" | cut -d: -f1)
sed -i "${typo}s/goToLabel resting/goToLable resting/" "$work/typo/scripts.txt"
cp "$work/typo/scripts.txt" "$work/typo.txt"
keys enter idle:2 shot:typo_opened f2 idle:2 shot:typo_saved f5 idle:2 shot:typo_unplayed \
  text:s chr:6 text:goToLable enter text:goToLabel f2 idle:2 esc idle:2 shot:typo_mended esc
mason "$work/typo" "$work/keys"
[ "$rc" -eq 0 ] && [ "$last" = "end: normal" ] || fail "typo: not opened: status $rc, $last: $err"
case "$err" in *"scripts.txt:$typo: error: unknown operation \"goToLable\""*) ;;
  *) fail "typo: the assembler's error not listed with its line: $err" ;; esac
bar=$("$bin/screen_text" "$work/shots/typo_opened.raw" 24 1 40)
[ "${bar: -8}" = " 1 error" ] || fail "typo: the status bar does not count it: $bar"
said=$(echo "$("$bin/screen_text" "$work/shots/typo_saved.raw" 24 1 40) $("$bin/screen_text" "$work/shots/typo_saved.raw" 25 1 40)" | tr -s ' ')
case "$said" in "saved the source; world files not written: 1 error, L lists it "*) ;;
  *) fail "typo: F2 did not say what it saved: $said" ;; esac
said=$("$bin/screen_text" "$work/shots/typo_unplayed.raw" 24 1 40)
case "$said" in "not played: scripts.txt:$typo: unknown"*) ;; *) fail "typo: F5 says: $said" ;; esac
bar=$("$bin/screen_text" "$work/shots/typo_mended.raw" 24 1 40)
[ "${bar: -7}" = "F1 help" ] || fail "typo: mended, the status bar still counts errors: $bar"
same_files "$work/typo" "$demo" $sources || fail "typo: the mended source is not the demo's"
"$bin/fief-world" build "$work/typo" "$work/typo_built" >/dev/null || fail "typo: the mended source does not build"
same_files "$work/typo" "$work/typo_built" $built || fail "typo: F2 did not write the world files of the mend"

# --- sources mason cannot read are not opened: status 1, file and line, nothing written
mkdir "$work/legend" && cp -r "$demo"/* "$work/legend/"
sed -i 's/^"k" pickup/"k" nonsense/' "$work/legend/map.txt"
mason "$work/legend" "$work/keys"
bad=$(grep -n '^"k"' "$work/legend/map.txt" | cut -d: -f1)
[ "$rc" -eq 1 ] || fail "legend error: status $rc, not 1"
case "$err" in *"map.txt:$bad: error: unknown cell kind"*) ;; *) fail "legend error not named with its line: $err" ;; esac

mkdir "$work/partial" && cp -r "$demo"/* "$work/partial/" && rm "$work/partial/items.txt"
mason "$work/partial" "$work/keys"
[ "$rc" -eq 1 ] || fail "a source without items.txt: status $rc, not 1"
case "$err" in *"items.txt: error: missing from the world source"*) ;; *) fail "a missing items.txt not named: $err" ;; esac
[ -f "$work/partial/items.txt" ] && fail "a missing items.txt was made"

# --- the pointer on the map: a pick, strokes (one undone as one step) and a
# click, saved; the map is the expected one byte for byte, the rest unchanged
mkdir "$work/pointer" && cp -r "$here/tiny_world"/* "$work/pointer/"
mason "$work/pointer" "$here/mason/pointer_stroke.keys"
[ "$last" = "end: normal" ] || fail "pointer stroke: $last: $err"
cmp -s "$work/pointer/map.txt" "$here/mason/pointer_stroke_map.txt" || fail "pointer stroke: map.txt is not the expected one"
same_files "$work/pointer" "$here/tiny_world" tiles.png items.txt scripts.txt || fail "pointer stroke: another source changed"
# … a click on a screen that reads only keys (the help) is not left for the map
mkdir "$work/pointer_help" && cp -r "$here/tiny_world"/* "$work/pointer_help/"
keys press2:45,15 release2:45,15 f1 press:25,25 release:25,25 idle:2 esc idle:2 f2 idle:2 esc
mason "$work/pointer_help" "$work/keys"
[ "$last" = "end: normal" ] || fail "pointer on the help: $last: $err"
same_files "$work/pointer_help" "$here/tiny_world" $sources || fail "pointer on the help: a click there changed the map"
# … and in the tile painter: the palette clicked, strokes on the zoom grid, a
# colour picked with the second button; tiles.png is the expected one
mkdir "$work/pointer_painter" && cp -r "$here/tiny_world"/* "$work/pointer_painter/"
mason "$work/pointer_painter" "$here/mason/pointer_painter.keys"
[ "$last" = "end: normal" ] || fail "pointer in the painter: $last: $err"
cmp -s "$work/pointer_painter/tiles.png" "$here/mason/pointer_painted_tiles.png" ||
  fail "pointer in the painter: tiles.png is not the expected one"
same_files "$work/pointer_painter" "$here/tiny_world" map.txt items.txt scripts.txt ||
  fail "pointer in the painter: another source changed"

# --- a source with warnings opens after its list was shown, until a key
mkdir "$work/warned" && cp -r "$demo"/* "$work/warned/"
sed -i 's/^grid$/"Z" actor 25 200 1  # a script nobody wrote\ngrid/' "$work/warned/map.txt"
sed -i "$((line + 3))s/^#./#Z/" "$work/warned/map.txt"  # cell (0, 0), below the new legend line
keys idle:5 shot:warnings enter idle:5 shot:opened esc
mason "$work/warned" "$work/keys"
[ "$last" = "end: normal" ] || fail "warnings: $last: $err"
case "$err" in *"warning: "*"script 200 is empty"*) ;; *) fail "warnings: not on standard error: $err" ;; esac
cmp -s "$work/shots/warnings.raw" "$work/shots/opened.raw" && fail "warnings: the list was not shown before the map"

# --- a folder holding only world files is dumped to source first
mkdir "$work/dump" && cp "$work/demo_built"/WORLD.* "$work/dump/"
keys esc
mason "$work/dump" "$work/keys"
[ "$last" = "end: normal" ] || fail "dump: $last: $err"
case "$err" in *"dumped to source"*) ;; *) fail "dump: not said: $err" ;; esac
for f in $sources; do [ -f "$work/dump/$f" ] || fail "dump: $f was not written"; done
same_files "$work/dump" "$work/demo_built" $built || fail "dump: the world files changed"
# … also when check finds errors in the world: its source is there to mend
mkdir "$work/baddump" && cp "$work/demo_built"/WORLD.* "$work/baddump/"
printf '\0\0' | dd of="$work/baddump/WORLD.000" bs=1 seek=7 conv=notrunc status=none  # cell (-1, -1): floor
cp "$work/baddump/WORLD.000" "$work/baddump.000"
keys enter esc
mason "$work/baddump" "$work/keys"
[ "$last" = "end: normal" ] || fail "dump of a world with errors: not opened: $last: $err"
case "$err" in *"map.txt:"*": error: cell (-1, -1)"*) ;; *) fail "dump of a world with errors: error not listed: $err" ;; esac
[ -f "$work/baddump/map.txt" ] || fail "dump of a world with errors: no source was written"
cmp -s "$work/baddump/WORLD.000" "$work/baddump.000" || fail "dump of a world with errors: WORLD.000 changed"

# --- a finding with "…": on the screen as "...", on standard error as written
mkdir "$work/dots" && cp -r "$demo"/* "$work/dots/"
echo "40 300" >>"$work/dots/items.txt"
keys idle:2 shot:dots enter esc
mason "$work/dots" "$work/keys"
[ "$last" = "end: normal" ] || fail "dots: $last: $err"
case "$err" in *"tile 300 lies outside 0 … 255"*) ;; *) fail "dots: standard error does not keep the UTF-8: $err" ;; esac
shown=$(for row in 2 3; do "$bin/screen_text" "$work/shots/dots.raw" "$row" 1 40; done | tr -s ' \n' ' ')
case "$shown" in *"tile 300 lies outside 0 ... 255"*) ;; *) fail "dots: the notes show: $shown" ;; esac

exit $status
