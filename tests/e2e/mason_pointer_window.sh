#!/usr/bin/env bash
# mason's map with the mouse in a real window under Xvfb: the pick, the
# strokes and the click of the headless pointer test, made with xdotool at the
# window pixels where the window shows those picture pixels (the 4 : 3 view,
# then the click in the square-pixel view of Ctrl+Alt+A, and one in the bar
# above it that does nothing); the saved map.txt is the headless test's
# expected one. The session is recorded (Ctrl+Alt+R) and its recording,
# replayed headless on the world as it was, saves the same map.txt.
source "$(dirname "$0")/lib/window_test.sh" "$1"

mkdir "$work/world" "$work/headless" "$work/shots" "$work/replay"
cp -r "$here/tiny_world"/* "$work/world/" && cp -r "$here/tiny_world"/* "$work/headless/"
cp -r "$here/tiny_world"/* "$work/replay/"
printf '%s\n' "idle:30 shot:opened" >"$work/keys"
"$bin/headless" mason --dir "$work/headless" --keys "$work/keys" --out "$work/shots" >/dev/null 2>&1
floor=$(xvfb_pixel "$work/shots/opened.png" 25 25)  # cell (2, 2), clear of the cursor
[ -n "$floor" ] || fail "no headless picture of the opened map"

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work/world" || fail "no world folder"
xvfb_launch "$work/output" "$bin/mason"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"
for _ in $(seq 100); do
  xvfb_screenshot "$wid" "$work/now.png"
  [ "$(xvfb_picture_pixel "$work/now.png" 25 25)" = "$floor" ] && break
  sleep 0.1
done
[ "$(xvfb_picture_pixel "$work/now.png" 25 25)" = "$floor" ] || fail "the map was not shown"
read -r w h < <(identify -format '%w %h' "$work/now.png")

# at X Y: the window pixel showing picture pixel (X, Y) in the view now shown
square=""
at() {
  local pw ph scale
  if [ -n "$square" ]; then
    scale=$(( w / 320 < h / 200 ? w / 320 : h / 200 ))
    pw=$((320 * scale)) ph=$((200 * scale))
  elif [ $((w * 3)) -le $((h * 4)) ]; then pw=$w ph=$((w * 3 / 4)); else ph=$h pw=$((h * 4 / 3)); fi
  echo "$(( (w - pw) / 2 + (2 * $1 + 1) * pw / 640 )) $(( (h - ph) / 2 + (2 * $2 + 1) * ph / 400 ))"
}
mouse() {  # xdotool mouse commands at picture pixels: move X Y | down N | up N
  case $1 in
    move) timeout 5 xdotool mousemove --window "$wid" $(at "$2" "$3") ;;
    down) timeout 5 xdotool mousedown "$2" ;;
    up) timeout 5 xdotool mouseup "$2" ;;
  esac
  sleep 0.1
}

xvfb_keys "$wid" ctrl+alt+r
[ "$(xdotool getwindowname "$wid")" = "mason (recording)" ] || fail "title while recording: $(xdotool getwindowname "$wid")"
mouse move 45 15; mouse down 3; mouse up 3                              # pick the block at (4, 1)
mouse move 25 25; mouse down 1; mouse move 85 25; mouse move 85 75; mouse up 1
mouse move 205 35; mouse down 1; mouse move 255 95; mouse up 1
xvfb_keys "$wid" u                                                      # the second stroke undone
xvfb_keys "$wid" ctrl+alt+a
square=yes
sleep 0.3
mouse move 155 195; mouse down 1; mouse up 1  # the click on (15, 19), two rows below where 4 : 3 would put it
# A click in the bar above the picture does nothing (it would plot on row 0).
timeout 5 xdotool mousemove --window "$wid" $((w / 2)) 5 mousedown 1 mouseup 1
sleep 0.1
xvfb_keys "$wid" F2
sleep 0.5
xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10 || fail "mason did not end after the save and Escape"
[ "$XVFB_STATUS" = 0 ] || fail "mason ended with status $XVFB_STATUS"
cmp -s map.txt "$here/mason/pointer_stroke_map.txt" || fail "map.txt is not the expected one: $(diff map.txt "$here/mason/pointer_stroke_map.txt")"

recordings=(mason-*.keys)
[ -f "${recordings[0]}" ] || fail "no recording written: $(ls)"
grep -q 'press:' "${recordings[0]}" || fail "the recording holds no pointer events: $(cat "${recordings[0]}")"
"$bin/headless" mason --dir "$work/replay" --keys "${recordings[0]}" --out "$work/shots" >"$work/replay.out" 2>&1 ||
  fail "the replay failed: $(cat "$work/replay.out")"
cmp -s "$work/replay/map.txt" "$here/mason/pointer_stroke_map.txt" ||
  fail "the replay saved another map.txt: $(diff "$work/replay/map.txt" "$here/mason/pointer_stroke_map.txt")"
echo "mason_pointer_window: ok"
