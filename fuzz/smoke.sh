#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build over its seed corpus for RUNS
# executions each; fails when any target crashes, leaks or hits undefined
# behaviour, or runs an input for longer than -timeout (a hang). The inputs
# that fail are kept in BUILD_DIR/fuzz-artifacts. fuzz/long-run fuzzes for a time.
set -uo pipefail
usage="usage: fuzz/smoke.sh BUILD_DIR RUNS  (BUILD_DIR configured with -DSUITE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)"
build=$(cd "${1:?$usage}" && pwd) || exit 2  # absolute: the targets change directory
runs=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build/fuzz-artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# smoke TARGET: one run over the seeds; its log and exit status in the scratch folder
smoke() {
  local target=$1 options=() target_runs=$runs
  # A target whose every input is a whole round trip through files says in
  # fuzz/NAME.smoke the most runs it gets here, which keeps the smoke within
  # minutes; fuzz/long-run gives it as long as the others.
  [ -f "$here/$target.smoke" ] && target_runs=$(( $(cat "$here/$target.smoke") < runs ? $(cat "$here/$target.smoke") : runs ))
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  mkdir -p "$work/$target"
  [ -f "$here/$target.options" ] && read -r -a options <"$here/$target.options"
  "$build/bin/$target" -runs="$target_runs" -seed=1 -timeout=10 -max_len=8192 "${options[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$work/$target" "$here/corpus/$target" >"$work/$target.log" 2>&1
  echo $? >"$work/$target.status"
}

# The targets run side by side, one process each: every one is deterministic
# on its own, so the order they finish in changes nothing.
parallel=${FUZZ_PARALLEL:-$(nproc)}
targets=()
for seeds in "$here"/corpus/*/; do
  target=$(basename "$seeds")
  if [ ! -x "$build/bin/$target" ]; then
    echo "$target: $build/bin/$target is missing; $usage" >&2
    exit 2
  fi
  targets+=("$target")
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  smoke "$target" &
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
  if [ "$(cat "$work/$target.status")" -eq 0 ]; then
    echo "$target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs, no failure ($(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -1))"
    passed=$((passed + 1))
  else
    echo "$target: FAILED" >&2
    tail -40 "$work/$target.log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
