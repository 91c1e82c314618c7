# The start every window test shares, sourced with the build's bin folder as
# $1: strict options, bin, here (the test's folder), the Xvfb functions, work
# (a scratch folder), cleanup (Xvfb stopped and work removed: the test sets it
# as its EXIT trap once xvfb_start has run) and fail, which names the test and
# shows the program's output ($work/output) if there is one.
set -uo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
source "$here/lib/xvfb.sh"
work=$(mktemp -d)
window_test_name=$(basename "${BASH_SOURCE[1]}" .sh)
cleanup() { xvfb_stop; rm -rf "$work"; }
fail() { echo "$window_test_name: $*" >&2; [ -f "$work/output" ] && cat "$work/output" >&2; exit 1; }
