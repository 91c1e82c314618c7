#!/usr/bin/env bash
# Keys typed quickly into a real window under Xvfb: two presses of one key
# that come within a millisecond (as a tool types them) are two keys, while a
# key held down during a wait still queues once, its repeats dropped.
#   window_typing.sh BIN   (the build's bin folder, holding window_probe)
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

xvfb_start || exit 1
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_launch "$work/out" "$bin/window_probe"
wid=$(xvfb_find_window "$XVFB_PID" 10) || { cat "$work/out"; echo "FAIL: no window"; exit 1; }
xvfb_wait_for "$work/out" ready 10 || fail "the probe did not start"
xvfb_focus "$wid"
sleep 0.3

# "hallo" with no delay between the keys, five times (the probe's own
# letters e and p would end or pause it): every l arrives.
for _ in 1 2 3 4 5; do
  timeout 5 xdotool type --delay 0 hallo
  sleep 0.3
done
expected=$(for _ in 1 2 3 4 5; do printf 'key 68\nkey 61\nkey 6c\nkey 6c\nkey 6f\n'; done)
got=$(grep '^key' "$work/out")
[ "$got" = "$expected" ] || fail "quick presses:"$'\n'"$(diff <(echo "$expected") <(echo "$got"))"

# Right held for over a second while the probe pauses: the X server repeats
# it, and only the press itself is waiting when the pause ends.
seen=$(wc -l <"$work/out")
xvfb_keys "$wid" p
xvfb_wait_for "$work/out" pause 5 || fail "no pause after p"
timeout 5 xdotool keydown Right
sleep 1.2
timeout 5 xdotool keyup Right
xvfb_wait_for "$work/out" "pause done" 10 || fail "the pause did not end"
sleep 0.3
got=$(tail -n +$((seen + 1)) "$work/out" | grep '^key' | grep -v '^key 70$')
[ "$got" = "key 00 4d" ] || fail "a key held during the pause gave:"$'\n'"$got"

xvfb_keys "$wid" Escape
xvfb_wait_exit "$XVFB_PID" 10 || fail "the probe did not end after Escape"
[ $failures -eq 0 ] && echo "window_typing: ok"
exit $((failures > 0))
