#!/usr/bin/env bash
# fief in a real window under Xvfb, on a small world this test writes: the
# player picks an item up, pauses, readies it, quits, sees GAME OVER lettered
# in white, and a key fades it all out and ends the program with status 0.
set -uo pipefail
bin=$(cd "$1" && pwd)
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xvfb.sh"
work=$(mktemp -d)
cleanup() { xvfb_stop; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "fief_window: $*" >&2; [ -f "$work/output" ] && cat "$work/output" >&2; exit 1; }

# --- the world: tile n is a 10 x 10 block of colour n; colours are pure so
# that the window shows them as 00 or FF whatever its 6-to-8-bit rule.
floor=1 wall=2 itemTile=30 item=3
buf=""
word() { local h; printf -v h '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); buf+=$h; }
header() { buf='\xfd\x00\x00\x00\x00'; word "$1"; }  # a memory image of $1 bytes
flush() { printf "$buf" >"$work/$1"; buf=""; }

# red, green, blue components of colour n
declare -A colour=([1]="0 0 63" [2]="0 63 0" [16]="63 63 0" [30]="63 0 63" [223]="63 0 0")
header 1536
for c in 0 1 2; do
  for n in $(seq 0 255); do
    rgb=(${colour[$n]:-0 0 0})
    word "${rgb[$c]}"
  done
done
flush WORLD.PAL

header 26624
for n in $(seq 0 255); do
  tile=$(printf '\\x%02x' "$n")
  buf+='\x50\x00\x0a\x00'
  for _ in $(seq 100); do buf+=$tile; done
done
flush WORLD.TIL

header 512
for n in $(seq 0 255); do word $(( n == item ? itemTile : n )); done  # item 3 shows tile 30
flush WORLD.INV

for _ in $(seq 512); do buf+='\x00'; done  # 256 empty scripts
flush WORLD.SCR

# plane 0 kind, 1 tile, 2 argA, 3 argB; rows -1 .. 20, columns -1 .. 32
header 5984
for plane in 0 1 2 3; do
  for y in $(seq -1 20); do
    for x in $(seq -1 32); do
      ring=$(( x < 0 || x > 31 || y < 0 || y > 19 ))
      pickup=$(( x == 2 && y == 1 ))
      case $plane in
        0) word $(( ring ? 10 : pickup ? 4 : 0 )) ;;
        1) word $(( ring ? wall : pickup ? itemTile : floor )) ;;
        2) word $(( pickup ? item : 0 )) ;;
        3) word $(( pickup ? floor : 0 )) ;;
      esac
    done
  done
done
flush WORLD.000

# --- the window
# screen_pixel FILE X Y: the colour shown for picture pixel (X, Y), found the
# way the window places the picture (4 : 3, whole-number scale, centred).
screen_pixel() {
  local size w h scale pw ph
  size=$(identify -format '%w %h' "$1") || return 1
  read -r w h <<<"$size"
  scale=$(( w / 320 < h / 240 ? w / 320 : h / 240 ))
  [ "$scale" -ge 1 ] || return 1
  pw=$((scale * 320)); ph=$((scale * 240))
  xvfb_pixel "$1" $(( (w - pw) / 2 + (2 * $2 + 1) * pw / 640 )) $(( (h - ph) / 2 + (2 * $3 + 1) * ph / 400 ))
}

# await_pixel NAME X Y RRGGBB WHAT: screenshots until pixel (X, Y) shows the colour
await_pixel() {
  local got=""
  for _ in $(seq 100); do
    xvfb_screenshot "$wid" "$work/$1.png"
    got=$(screen_pixel "$work/$1.png" "$2" "$3")
    [ "${got^^}" = "$4" ] && return 0
    sleep 0.1
  done
  fail "$5: pixel ($2, $3) is ${got:-unreadable}, expected $4"
}

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
cd "$work" || fail "no work directory"
xvfb_launch "$work/output" "$bin/fief"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"
xvfb_focus "$wid"

red=FF0000 blue=0000FF yellow=FFFF00 magenta=FF00FF white=FFFFFF
await_pixel start 15 15 "$yellow" "the player at its start, faded in"

# the step right picks the item up; the pause screen shows its frame
xvfb_keys "$wid" Right
await_pixel walked 25 15 "$yellow" "the player on the pickup's cell"
xvfb_keys "$wid" p
await_pixel paused 44 100 "$red" "the pause screen's frame"
# the selection starts on the first grid cell: item 3, ready it
xvfb_keys "$wid" Return
await_pixel readied 100 90 "$magenta" "the readied item's icon on the ready line"

# quit: the playfield comes back under GAME OVER, lettered white
xvfb_keys "$wid" q
await_pixel gameover 100 50 "$white" "the lettering of GAME, brightened to white"
expect=$(screen_pixel "$work/gameover.png" 44 100)
[ "${expect^^}" = "$blue" ] || fail "the playfield was not redrawn under the lettering: ${expect}"

xvfb_keys "$wid" space
xvfb_wait_exit "$XVFB_PID" 15 || fail "fief did not end after the game-over key"
[ "$XVFB_STATUS" = 0 ] || fail "fief ended with status $XVFB_STATUS"
echo "fief_window: ok"
