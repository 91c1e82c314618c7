# The start the headless end-to-end tests share, sourced with the build's bin
# folder as $1: bin, here (the test's folder), demo (the demo world's source),
# work (a scratch folder removed at exit), status and fail (a failure is
# recorded and the test goes on; it ends with `exit $status`), and
# `run ARGS…`, which runs fief-world and sets rc, out and err.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[-1]}")" && pwd)
demo="$here/../../worlds/demo"
tool="$bin/fief-world"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

run() {
  "$tool" "$@" >"$work/stdout" 2>"$work/stderr"
  rc=$?
  out=$(cat "$work/stdout")
  err=$(cat "$work/stderr")
}
