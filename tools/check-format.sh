#!/usr/bin/env bash
# Lists the C++ files of the tree that clang-format (with .clang-format) would
# change, and exits non-zero when there is any.
#   tools/check-format.sh [FILE...]   (default: every tracked .cpp and .h file)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The tracked files in a checkout; every source outside the build folders
  # in a tree without git.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
  fi
fi
unformatted=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "$f"
    unformatted=$((unformatted + 1))
  fi
done
if [ $unformatted -ne 0 ]; then
  echo "check-format: $unformatted file(s) not formatted; clang-format -i FILE formats one" >&2
  exit 1
fi
