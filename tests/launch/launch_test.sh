#!/usr/bin/env bash
# The programs' launch descriptions: ./run's reader (tools/launch.sh) and the
# build's (cmake/launch.cmake) read every shipped one alike, and the build
# refuses a description that names what the page or ./run cannot do.
#   launch_test.sh TOP
set -uo pipefail
here=$(cd "$1" && pwd)
script="$here/tests/launch/read_description.cmake"
source "$here/tools/launch.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "launch: $*" >&2; failed=1; }

# Every program of programs.txt has a description, read the same both ways.
for program in $(launch_programs); do
  if ! cmake -DROOT="$here" -DPROGRAM="$program" -P "$script" >"$work/cmake" 2>&1; then
    fail "$program: the build refuses its description: $(cat "$work/cmake")"
    continue
  fi
  while read -r field value; do
    shell=$(launch_field "$program" "$field")
    read -r -a words <<<"$shell"
    [ "$field" = about ] || [ "$field" = summary ] || shell="${words[*]}"
    [ "$shell" = "$value" ] || fail "$program: $field reads \"$shell\" in ./run, \"$value\" in the build"
  done <"$work/cmake"
done

# Descriptions the build refuses, and what its message names (- for no description).
check_refused() {
  local what=$1 text=$2 names=$3
  rm -rf "$work/tree" && mkdir -p "$work/tree/demo"
  [ "$text" = - ] || printf '%b' "$text" >"$work/tree/demo/launch.txt"
  if cmake -DROOT="$work/tree" -DPROGRAM=demo -P "$script" >"$work/out" 2>&1; then
    fail "$what: accepted"
  elif ! grep -q -- "$names" "$work/out"; then
    fail "$what: the message does not name \"$names\": $(cat "$work/out")"
  fi
}
check_refused "no about line" 'files A.DAT\n' "no about line"
check_refused "an unknown field" 'about x\ndefualt dir\n' 'unknown field "defualt"'
check_refused "a field given twice" 'about x\nabout y\n' 'about is given twice'
check_refused "an unknown folder rule" 'about x\nfolder maybe\n' 'folder is none, existing or made'
check_refused "a page of site files without a default folder" 'about x\nfiles A.DAT\npage site here\n' 'needs files and default'
check_refused "a stored page without a first command" 'about x\nfiles A.DAT\npage stored here\n' 'needs files and first'
check_refused "a page without its site folder" 'about x\nfiles A.DAT\nfirst make\npage stored\n' 'page is "site SITEDIR"'
check_refused "an offer without files" 'about x\noffer open a thing\n' 'needs files'
check_refused "an unknown offer" 'about x\nfiles A.DAT\noffer mail\n' 'offer is open or upload'
check_refused "a program without a description" - 'launch.txt is missing'
check_refused "a zip of something else" 'about x\nfolder made\nzip sprites\n' 'zip is world'
check_refused "a zip for a program without a folder" 'about x\nzip world\n' 'zip is world'
check_refused "a source for a program without a folder" 'about x\nfiles A.DAT\nsource A.TXT\n' 'source needs files'

[ $failed -eq 0 ] && echo "launch: ok"
exit $failed
