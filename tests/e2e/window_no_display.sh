#!/usr/bin/env bash
# A window program where no window can open: a DISPLAY with no X server there
# is named in the message, no display at all is said so, and both end with
# status 1.
#   window_no_display.sh BIN   (the build's bin folder, holding window_probe)
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display number no server holds.
n=99
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

# expect WHAT STATUS TEXT ENV...: the probe run with the environment ENV
expect() {
  local what=$1 status=$2 text=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$bin/window_probe" </dev/null >"$work/out" 2>&1
  local got=$?
  [ "$got" = "$status" ] || fail "$what: status $got, expected $status"
  grep -qF -- "$text" "$work/out" || fail "$what: no \"$text\" in:"$'\n'"$(cat "$work/out")"
}
expect "a display with no server" 1 "probe: cannot open display :$n" DISPLAY=":$n"
expect "no display named" 1 "probe: no display for the window (neither DISPLAY nor WAYLAND_DISPLAY names one)"

[ $failures -eq 0 ] && echo "window_no_display: ok"
exit $((failures > 0))
