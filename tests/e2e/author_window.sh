#!/usr/bin/env bash
# A world's author never locked out, in real windows under Xvfb: mason clears
# the demo's playfield and F2 saves the source without world files, saying
# so; mason opens it again with the error listed and counted, the script
# editor mends it and F2 writes the world files; ./run fief DIR plays a hand
# edit of map.txt, and Ctrl+Alt+R there records into the world's plays/, a
# recording that comes back out of the world's zip. What the windows show is
# compared with the headless runner's pictures of the same keys.
source "$(dirname "$0")/lib/window_test.sh" "$1"
top=$(cd "$here/../.." && pwd)
demo="$top/worlds/demo"
mkdir "$work/world" "$work/headless" "$work/shots"
cp "$demo"/*.* "$work/world/" && cp "$demo"/*.* "$work/headless/"

# The references, headless: the three moments the windows are compared at.
headless_mason() {
  printf '%s\n' "$@" >"$work/keys"
  "$bin/headless" mason --dir "$work/headless" --keys "$work/keys" --out "$work/shots" >/dev/null 2>&1 ||
    fail "the headless reference did not run"
}
headless_mason "home pgup text:b end pgdn text:b bksp f2 idle:2 shot:saved esc"
headless_mason "idle:2 shot:listed enter idle:2 shot:opened" \
  "text:s chr:6 text:sendSignal space text:10 enter home chr:2 down chr:24 esc f2 idle:2 shot:mended esc"

# same_rows NAME SHOT Y HEIGHT [X WIDTH]: the window's picture (square
# pixels: 3 × 3 window pixels each, below a bar of 60) matches the reference
# in that band, text rows of the status bar or a list.
same_rows() {
  local x=${5:-0} width=${6:-320}
  convert "$work/$1.png" -crop 960x600+0+60 +repage -sample 320x200 -crop "${width}x$4+$x+$3" +repage "$work/$1_band.png" &&
    convert "$work/shots/$2.png" -crop "${width}x$4+$x+$3" +repage "$work/$2_band.png" &&
    [ "$(compare -metric AE "$work/$1_band.png" "$work/$2_band.png" null: 2>&1)" = 0 ]
}
# wait_until NAME SHOT Y HEIGHT [X WIDTH]: until the window matches, 10 s at most
wait_until() {
  for _ in $(seq 50); do
    xvfb_screenshot "$wid" "$work/$1.png" && same_rows "$@" && return 0
    sleep 0.2
  done
  fail "$1: the window does not show what the runner shows ($2)"
}
start() {  # PROGRAM…: launched in the world's folder, its window focused and in square pixels
  xvfb_launch "$work/output" "$@"
  wid=$(xvfb_find_window "$XVFB_PID" 30) || fail "no window of $*"
  xvfb_focus "$wid"
  sleep 0.5
  xvfb_keys "$wid" ctrl+alt+a
}
ended() {  # WHAT: the program ended with status 0
  xvfb_wait_exit "$XVFB_PID" 10 || fail "$1: did not end"
  [ "$XVFB_STATUS" = 0 ] || fail "$1: ended with status $XVFB_STATUS"
}

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work/world" || fail "no world folder"

# --- cleared and saved: the message on the status bar's two rows (at the
# top, the cursor in the lower half)
start "$bin/mason"
xvfb_keys "$wid" Home Prior b End Next b BackSpace F2
wait_until saved saved 0 16
xvfb_keys "$wid" Escape
ended "mason after the save"
ls WORLD.* >/dev/null 2>&1 && fail "F2 with an error wrote world files"

# --- opened again: the list with the error, then the map with its count
start "$bin/mason"
wait_until listed listed 0 32
xvfb_keys "$wid" Return
wait_until opened opened 184 8
xvfb_keys "$wid" s ctrl+f s e n d S i g n a l space 1 0 Return Home ctrl+b Down ctrl+x Escape F2
wait_until mended mended 184 8
xvfb_keys "$wid" Escape
ended "mason after the mend"
"$bin/fief-world" build . "$work/built" >/dev/null || fail "the mended source does not build"
for f in "$work/built"/*; do cmp -s "$f" "$(basename "$f")" || fail "F2 after the mend: $(basename "$f") is not built"; done

if [ "$bin" != "$top/build/bin" ]; then
  echo "author_window: ./run builds into $top/build, not this build: its part is skipped"
  exit 0
fi
# --- a hand edit of map.txt played by ./run fief DIR: a wall at (0, 0)
sed -i '0,/^grid$/!{0,/^#\./s/^#\./##/}' map.txt
"$bin/fief-world" build . "$work/edited" >/dev/null && "$bin/fief-world" render "$work/edited" "$work/edited.png" ||
  fail "the hand edit does not render"
wall=$(xvfb_pixel "$work/edited.png" 5 5)
start "$top/run" fief "$work/world"
played=""
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/played.png"
  convert "$work/played.png" -crop 960x600+0+60 +repage -sample 320x200 "$work/played_picture.png"
  [ "$(xvfb_pixel "$work/played_picture.png" 5 5)" = "$wall" ] && { played=yes; break; }
  sleep 0.2
done
[ -n "$played" ] || fail "./run fief does not play the hand edit"
grep -q "built them" "$work/output" || fail "./run fief did not say it built the world files"

# --- Ctrl+Alt+R records into the world's plays/
xvfb_keys "$wid" ctrl+alt+r Right Right ctrl+alt+r
recorded=""
for _ in $(seq 50); do
  recorded=$(ls plays/fief-*.keys 2>/dev/null) && break
  sleep 0.1
done
[ -n "$recorded" ] || fail "no recording in plays/: $(ls -R)"
grep -q "fief: recording written to $work/world/plays/fief-" "$work/output" || fail "the recording's place was not told"
# Escape: fief's stop report, which a key after its pause ends.
xvfb_keys "$wid" Escape
for _ in $(seq 20); do
  sleep 0.5
  kill -0 "$XVFB_PID" 2>/dev/null || break
  xvfb_keys "$wid" space
done
ended "fief"
"$bin/fief-world" pack . "$work/world.zip" >/dev/null && "$bin/fief-world" unpack "$work/world.zip" "$work/unpacked" >/dev/null ||
  fail "the world does not pack and unpack"
cmp -s "$recorded" "$work/unpacked/$recorded" || fail "the recording did not come back out of the zip"
echo "author_window: ok"
