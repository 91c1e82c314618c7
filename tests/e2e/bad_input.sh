#!/usr/bin/env bash
# Bad input to the command-line tools and to the programs run by the headless
# runner: each case's exit status, the line it prints, and what it must leave
# alone (no output made, the folder it read unchanged).
# $1: the folder of the built binaries.
source "$(dirname "$0")/lib/headless_test.sh" "$1"
demo_source="$here/../../worlds/demo"
demo_world="$bin/../worlds/demo"

# expect WHAT STATUS TEXT ABSENT CMD...: CMD ends with STATUS, prints a line
# holding TEXT (standard output or error; "" for any output), and leaves ABSENT
# (if not "-") unmade.
expect() {
  local what=$1 want=$2 text=$3 absent=$4; shift 4
  "$@" >"$work/out" 2>&1
  local rc=$?
  [ "$rc" -eq "$want" ] || fail "$what: status $rc, not $want: $(cat "$work/out")"
  [ -z "$text" ] || grep -qF -- "$text" "$work/out" || fail "$what: no line \"$text\" in: $(cat "$work/out")"
  [ "$absent" = - ] || [ ! -e "$absent" ] || fail "$what: $absent was made"
}

# unchanged WHAT COPY DIR: DIR holds what COPY holds, byte for byte.
unchanged() { diff -r "$2" "$3" >/dev/null || fail "$1: $3 was changed"; }

fw="$bin/fief-world"
cp -r "$demo_source" "$work/nomap" && rm "$work/nomap/map.txt"
cp -r "$demo_world" "$work/noscr" && rm "$work/noscr/WORLD.SCR"
cp -r "$demo_world" "$work/cut" && head -c 100 "$demo_world/WORLD.TIL" >"$work/cut/WORLD.TIL"
cp -r "$work/cut" "$work/cut.before"

# --- fief-world
expect "build of a missing source" 1 "fief-world: $work/none: not a directory" "$work/out1" \
  "$fw" build "$work/none" "$work/out1"
expect "build of a source without map.txt" 1 "$work/nomap/map.txt: error: missing from the world source" \
  "$work/out2" "$fw" build "$work/nomap" "$work/out2"
expect "check of a missing folder" 1 "fief-world: $work/none: not a directory" - "$fw" check "$work/none"
expect "dump of a world without WORLD.SCR" 1 \
  "fief-world: $work/noscr/WORLD.SCR: cannot read: No such file or directory" "$work/src3" \
  "$fw" dump "$work/noscr" "$work/src3"
expect "check of a cut tile file" 1 \
  "$work/cut/WORLD.TIL: error: WORLD.TIL: the file ends 93 bytes after its header, before the 26624 bytes" - \
  "$fw" check "$work/cut"
expect "render of a cut tile file" 1 "fief-world: $work/cut: fief refuses the world: Input past end of file \
(WORLD.TIL: the length field says 26624 bytes but the file holds 93)" "$work/cut.png" \
  "$fw" render "$work/cut" "$work/cut.png"
# A device, or a pipe that nobody writes, in place of a source file is refused
# at once, not read for ever or waited on; a huge file is refused by its size.
cp -r "$demo_source" "$work/endless" && ln -sf /dev/zero "$work/endless/items.txt"
expect "check of a source with an endless file" 1 \
  "fief-world: $work/endless/items.txt: not a regular file (a device or a pipe)" - "$fw" check "$work/endless"
cp -r "$demo_source" "$work/pipe" && rm "$work/pipe/map.txt" && mkfifo "$work/pipe/map.txt"
expect "check of a source with a pipe for map.txt" 1 \
  "fief-world: $work/pipe/map.txt: not a regular file (a device or a pipe)" - timeout 20 "$fw" check "$work/pipe"
cp -r "$demo_source" "$work/huge" && truncate -s 100M "$work/huge/items.txt"
expect "check of a source with a 100 MB file" 1 "fief-world: $work/huge/items.txt: larger than 64 MiB" - \
  "$fw" check "$work/huge"
# A 40 MB script line is read only up to the script's limit, within a bound on
# memory that reading the whole line first would pass many times over (not
# under AddressSanitizer, which reserves far more address space).
cp -r "$demo_source" "$work/longline"
{ printf 'script 99\n    byte'; yes ' 1' | head -n 20000000 | tr -d '\n'; echo; } >>"$work/longline/scripts.txt"
if ! grep -q __asan_init "$fw"; then
  expect "check of a 40 MB script line" 1 "scripts.txt:$(( $(wc -l <"$demo_source/scripts.txt") + 2 )): error: \
the script is longer than 32767 bytes" - bash -c 'ulimit -v 400000 && exec "$0" check "$1"' "$fw" "$work/longline"
fi

# dump keeps what the readable sources cannot hold as raw parts; build refuses
# the error among them, as check does, and writes nothing.
expect "dump of a cut tile file" 0 "" - "$fw" dump "$work/cut" "$work/cutsrc"
grep -q "^image WORLD.TIL" "$work/cutsrc/raw.txt" 2>/dev/null || fail "dump of a cut tile file: no raw part for it"
expect "build of that dump" 1 \
  "$work/cutsrc/raw.txt: error: WORLD.TIL: the file ends 93 bytes after its header, before the 26624 bytes" \
  "$work/cutback" "$fw" build "$work/cutsrc" "$work/cutback"
unchanged "fief-world on a cut world" "$work/cut.before" "$work/cut"

# --- the headless runner
expect "an endless key script" 2 "headless: /dev/zero: the key script is larger than 16 MiB" "$work/shots0" \
  "$bin/headless" rove --keys /dev/zero --out "$work/shots0"
# A named pipe nobody writes is refused after a few seconds, not waited on
# for ever; a pipe that a command writes (`--keys <(…)`) is read to its end.
mkfifo "$work/nobody.fifo"
expect "a key script on a pipe nobody writes" 2 \
  "headless: $work/nobody.fifo: nothing came from the pipe within 5 seconds" "$work/shots3" \
  timeout 60 "$bin/headless" rove --keys "$work/nobody.fifo" --out "$work/shots3"
expect "a key script from a command" 0 "end: keys used up" - \
  "$bin/headless" rove --keys <(sleep 1; printf 'idle:2\n') --out "$work/shots4"
# A parsed script takes a few times its file's bytes, so 16 MiB of typing is
# parsed (to the bad token at its end) well within a bound on memory.
{ printf 'text:'; head -c 16000000 /dev/zero | tr '\0' a; printf ' bogus\n'; } >"$work/typing.keys"
if ! grep -q __asan_init "$bin/headless"; then
  expect "16 MiB of typing" 2 "typing.keys:1: \"bogus\": unknown token" - \
    bash -c 'ulimit -v 400000 && exec "$0" rove --keys "$1" --out "$2"' "$bin/headless" "$work/typing.keys" "$work/shots5"
fi

# --- programs under the headless runner
mkdir "$work/empty"
expect "fief on a folder without a world" 1 "end: error File not found" - \
  "$bin/headless" fief --dir "$work/empty" --out "$work/shots1"
grep -qxF "WORLD.PAL: No such file or directory" "$work/out" || fail "fief without a world: $(cat "$work/out")"
grep -qF "File not found in module FIEF     at address " "$work/out" || fail "fief without a world: no report"
[ -z "$(ls -A "$work/empty")" ] || fail "fief without a world wrote into its folder"

"$bin/limner-files" new "$work/sprites" >/dev/null || fail "no starter set"
head -c 20 "$work/sprites/PALETTE.NEW" >"$work/short" && mv "$work/short" "$work/sprites/PALETTE.NEW"
cp -r "$work/sprites" "$work/sprites.before"
printf 'f1 esc\n' >"$work/save.keys"
expect "limner on a cut PALETTE.NEW" 1 "end: error Input past end of file" - \
  "$bin/headless" limner --dir "$work/sprites" --keys "$work/save.keys" --out "$work/shots2"
grep -qxF "PALETTE.NEW: no number is left to read" "$work/out" || fail "limner: $(cat "$work/out")"
unchanged "limner on a cut PALETTE.NEW" "$work/sprites.before" "$work/sprites"

[ $status -eq 0 ] && echo "bad_input: ok"
exit $status
