# What bench/window_cpu.sh and bench/key_latency.sh share; sourced as
#   source window_bench.sh NAME BIN WORLD SOURCE TOOLS [BASELINE_BIN BASELINE_WORLD]
# Reads the arguments into bin, world, worldSource, tools, baseBin and
# baseWorld, and starts Xvfb on a display of its own with a scratch folder,
# $work, both gone at the exit. NAME names the script in its messages; without
# Xvfb or xdotool the script's figures are skipped.
bin=$(cd "$2" && pwd)
world=$3
worldSource=$4
tools=$(cd "$5" && pwd)
baseBin=${6:+$(cd "$6" && pwd)}
baseWorld=${7:-}
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "$1: Xvfb or xdotool is not installed; its figures are skipped" >&2
  exit 0
fi
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/lib" && pwd)/xvfb.sh"
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
cleanup() { xvfb_stop; rm -rf "$work"; }
xvfb_start || { echo "$1: Xvfb did not start; its figures are skipped" >&2; exit 0; }
trap cleanup EXIT
