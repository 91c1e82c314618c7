#!/usr/bin/env bash
# An installed fief, its prefix moved elsewhere after installing, started
# with no world from a folder that holds none: it finds the demo world beside
# itself and shows it in a window as the game first shows it.
source "$(dirname "$0")/lib/window_test.sh" "$1"
build=$(cd "$bin/.." && pwd)

cmake --install "$build" --prefix "$work/p" >"$work/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$work/install.log")"
mv "$work/p" "$work/moved"
"$bin/fief-world" render "$build/worlds/demo" "$work/first.png" || fail "no render of the demo"

xvfb_start || fail "no Xvfb"
trap cleanup EXIT
mkdir "$work/empty" && cd "$work/empty" || fail "no empty folder"
xvfb_launch "$work/output" "$work/moved/bin/fief"
wid=$(xvfb_find_window "$XVFB_PID" 10) || fail "no window appeared"

# The player, a floor and a wall, as the render shows them (after the fade).
points=("15 13" "5 5" "25 65")
shown=""
for _ in $(seq 50); do
  xvfb_screenshot "$wid" "$work/shot.png"
  shown=yes
  for point in "${points[@]}"; do
    read -r x y <<<"$point"
    want=$(xvfb_pixel "$work/first.png" "$x" "$y")
    got=$(xvfb_picture_pixel "$work/shot.png" "$x" "$y")
    [ -n "$want" ] && [ "${got^^}" = "${want^^}" ] || { shown=""; break; }
  done
  [ -n "$shown" ] && break
  sleep 0.1
done
[ -n "$shown" ] || fail "the window does not show the demo world: ($x, $y) is ${got:-nothing}, not $want"
echo "install_window: ok"
