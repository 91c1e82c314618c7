#!/usr/bin/env bash
# The headless runner on rove: the end line and exit status, snapshots and the
# final picture, and scripts or arguments refused before a run starts.
# $1: the folder of the built binaries.
set -u
headless="$1/headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# run NAME ARGS...: runs the runner with its snapshots in $work/NAME; sets rc and last.
run() {
    local name=$1; shift
    mkdir -p "$work/$name"
    "$headless" rove --out "$work/$name" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr"
    rc=$?
    last=$(tail -n 1 "$work/$name.stdout")
}

expect_raw() {  # FILE: a raw snapshot of 64 000 pixels and 768 colour bytes
    if [ ! -f "$1" ]; then fail "$1 missing"; return; fi
    local size; size=$(stat -c %s "$1")
    [ "$size" -eq 64768 ] || fail "$1 has $size bytes, not 64768"
}

cat >"$work/walk.keys" <<'KEYS'
# a few steps right, a word on the command line, then leave
shot:start
right right right   # always walkable from the start
text:hello shot:walked
esc
KEYS

run walk --keys "$work/walk.keys" --clock 45296.37
[ $rc -eq 0 ] || fail "walk: exit status $rc"
[ "$last" = "end: normal" ] || fail "walk: last line \"$last\""
expect_raw "$work/walk/final.raw"
expect_raw "$work/walk/start.raw"
expect_raw "$work/walk/walked.raw"
[ "$(identify -format '%w %h' "$work/walk/walked.png" 2>/dev/null)" = "320 200" ] \
    || fail "walk: walked.png is not a 320 x 200 picture"
cmp -s "$work/walk/start.raw" "$work/walk/walked.raw" && fail "walk: the walk left the picture unchanged"

printf 'right\n' >"$work/short.keys"
run short --keys "$work/short.keys" --idle 5
[ $rc -eq 0 ] || fail "short: exit status $rc"
[ "$last" = "end: keys used up" ] || fail "short: last line \"$last\""
expect_raw "$work/short/final.raw"

printf 'right\n# fine so far\nup chr:300\n' >"$work/bad.keys"
run bad --keys "$work/bad.keys"
[ $rc -eq 2 ] || fail "bad script: exit status $rc"
grep -q 'bad.keys:3: "chr:300"' "$work/bad.stderr" || fail "bad script: message $(cat "$work/bad.stderr")"
[ -z "$(ls -A "$work/bad")" ] || fail "bad script: the run started"

# A snapshot folder that is missing is made, with the folders above it.
"$headless" rove --keys "$work/short.keys" --idle 5 --out "$work/made/deeper" >/dev/null 2>"$work/made.stderr"; rc=$?
[ $rc -eq 0 ] || fail "missing --out folder: exit status $rc ($(cat "$work/made.stderr"))"
expect_raw "$work/made/deeper/final.raw"

for args in "--idle -1" "--clock 86400" "--clock x" "--dir $work/none" "--out $work/walk.keys/below" "--keys $work/none" "--idle"; do
    # shellcheck disable=SC2086
    run refused $args
    [ $rc -eq 2 ] || fail "headless rove $args: exit status $rc"
done
"$headless" nosuch >/dev/null 2>"$work/unknown.stderr"; rc=$?
[ $rc -eq 2 ] || fail "unknown program: exit status $rc"
grep -q 'unknown program "nosuch"' "$work/unknown.stderr" || fail "unknown program: $(cat "$work/unknown.stderr")"

[ $status -eq 0 ] && echo "runner: ok"
exit $status
