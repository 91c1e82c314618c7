# Shell functions for tests that run a program in a real window under Xvfb.
# Source this file; it sets no options of its own.
#
#   xvfb_start [WxH]          start Xvfb (default 1280x1024, 24-bit) on a display
#                             number it finds free, export DISPLAY, wait until it
#                             answers
#   xvfb_stop                 stop what xvfb_launch started and Xvfb (installed
#                             as an EXIT trap by xvfb_start; safe to call twice)
#   xvfb_launch OUT CMD...    run CMD in the background, its stdout and stderr to
#                             OUT; sets XVFB_PID (stopped by xvfb_stop)
#   xvfb_find_window PID [S]  print the id of the visible window of process PID,
#                             waiting up to S seconds (default 10); status 1 if none
#   xvfb_focus WID            give WID the keyboard focus and the pointer
#   xvfb_keys WID KEY...      type xdotool key names into WID, one after another
#   xvfb_close WID            ask WID to close as a window manager's close button
#                             does (needs XVFB_BIN: the build's bin folder)
#   xvfb_screenshot WID FILE  save the window's contents as FILE (PNG)
#   xvfb_pixel FILE X Y       print the colour at (X, Y) of FILE as RRGGBB
#   xvfb_wait_exit PID S      wait up to S seconds for PID (started by this shell)
#                             to end; sets XVFB_STATUS to its exit status, or to
#                             "timeout" (and returns 1) if it did not end
#   xvfb_wait_for FILE TEXT S wait up to S seconds for a line TEXT in FILE

XVFB_SERVER_PID=""
XVFB_PID=""

xvfb_start() {
  local size=${1:-1280x1024} fdfile i n=""
  fdfile=$(mktemp)
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_SERVER_PID=$!
  trap xvfb_stop EXIT
  for i in $(seq 200); do
    n=$(head -n 1 "$fdfile" 2>/dev/null)
    [ -n "$n" ] && break
    kill -0 "$XVFB_SERVER_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$fdfile"
  if [ -z "$n" ]; then
    echo "xvfb_start: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$n
  for i in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "xvfb_start: display $DISPLAY does not answer" >&2
  return 1
}

xvfb_stop() {
  local p
  for p in $XVFB_PID $XVFB_SERVER_PID; do
    kill "$p" 2>/dev/null && { sleep 0.2; kill -9 "$p" 2>/dev/null; }
    wait "$p" 2>/dev/null
  done
  XVFB_PID=""; XVFB_SERVER_PID=""
}

xvfb_launch() {
  local out=$1; shift
  "$@" >"$out" 2>&1 &
  XVFB_PID=$!
}

xvfb_find_window() {
  local pid=$1 seconds=${2:-10} i wid
  for i in $(seq $((seconds * 20))); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

xvfb_focus() {
  timeout 5 xdotool windowfocus --sync "$1" mousemove --window "$1" 10 10 >/dev/null 2>&1
}

xvfb_keys() {
  local wid=$1; shift
  local k
  for k in "$@"; do
    timeout 5 xdotool key --delay 0 "$k"
    sleep 0.1
  done
}

xvfb_close() {
  "${XVFB_BIN:?set XVFB_BIN to the bin folder}/window_close" "$1"
}

xvfb_screenshot() {
  timeout 10 import -window "$1" "$2" 2>/dev/null
}

xvfb_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# xvfb_picture_pixel FILE X Y: the colour a window screenshot shows for picture
# pixel (X, Y), found the way the window places the picture: the largest 4 : 3
# rectangle that fits, centred, every row and column the same size.
xvfb_picture_pixel() {
  local size w h pw ph
  size=$(identify -format '%w %h' "$1") || return 1
  read -r w h <<<"$size"
  if [ $((w * 3)) -le $((h * 4)) ]; then pw=$w; ph=$((w * 3 / 4)); else ph=$h; pw=$((h * 4 / 3)); fi
  xvfb_pixel "$1" $(( (w - pw) / 2 + (2 * $2 + 1) * pw / 640 )) $(( (h - ph) / 2 + (2 * $3 + 1) * ph / 400 ))
}

xvfb_wait_exit() {
  local pid=$1 seconds=$2 i
  for i in $(seq $((seconds * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; XVFB_STATUS=$?
      [ "$pid" = "$XVFB_PID" ] && XVFB_PID=""
      return 0
    fi
    sleep 0.05
  done
  XVFB_STATUS=timeout
  return 1
}

xvfb_wait_for() {
  local file=$1 text=$2 seconds=$3 i
  for i in $(seq $((seconds * 20))); do
    grep -qxF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
