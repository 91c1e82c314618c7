#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build over its seed corpus for RUNS
# executions each; fails when any target crashes, leaks or hits undefined
# behaviour, or runs an input for longer than -timeout (a hang). The inputs
# that fail are kept in BUILD_DIR/fuzz-artifacts. fuzz/run fuzzes for a time.
set -uo pipefail
usage="usage: fuzz/run.sh BUILD_DIR RUNS  (BUILD_DIR configured with -DSUITE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)"
build=$(cd "${1:?$usage}" && pwd) || exit 2  # absolute: the targets change directory
runs=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build/fuzz-artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

passed=0
failed=0
for seeds in "$here"/corpus/*/; do
  target=$(basename "$seeds")
  binary="$build/bin/$target"
  if [ ! -x "$binary" ]; then
    echo "$target: $binary is missing; $usage" >&2
    exit 2
  fi
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  mkdir -p "$work/$target"
  options=()
  [ -f "$here/$target.options" ] && read -r -a options <"$here/$target.options"
  if "$binary" -runs="$runs" -seed=1 -timeout=10 -max_len=8192 "${options[@]}" -print_final_stats=1 \
       -artifact_prefix="$artifacts/$target-" "$work/$target" "$seeds" >"$work/$target.log" 2>&1; then
    echo "$target: $runs runs, no failure ($(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -1))"
    passed=$((passed + 1))
  else
    echo "$target: FAILED" >&2
    tail -40 "$work/$target.log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
