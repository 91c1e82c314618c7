#!/usr/bin/env bash
# A new user's first world through the headless runner: mason in a folder
# without a world asks which one it gets; the empty world (check finds
# nothing in it) is painted, an actor is given a script number S then adds,
# and F5 plays it: bumped into, the actor talks. mason's --empty and --demo
# make the world without the question; Escape at it leaves nothing behind.
source "$(dirname "$0")/lib/mason.sh" "$1"
empty="$here/../../mason/empty_world"
shown_text() {  # SHOT TEXT: some text row of the 8 × 8 screen holds TEXT
  local row
  for row in $(seq 1 25); do
    [[ "$("$bin/screen_text" "$work/shots/$1.raw" "$row" 1 40)" == *"$2"* ]] && return 0
  done
  return 1
}

# The question, answered E; an actor plotted at (1, 3) with pen 2 (the new
# world's greeter), its script made 2 in the form; S offers to add script 2,
# Y adds it; F5, and the player walks down into it.
mkdir "$work/new"
mason "$work/new" idle:2 shot:question text:e idle:2 shot:map \
  down down text:2 space text:e down down bksp text:2 enter \
  text:s idle:2 shot:asked text:y idle:2 shot:editor esc \
  f5 idle:5 down idle:3 down idle:10 shot:talk \
  text:x idle:2 esc idle:3 space idle:3 shot:back esc text:n
[ "$last" = "end: normal" ] || fail "new world: $last: $(cat "$work/stderr")"
shown_text question "no world yet" || fail "the question is not on the screen"
shown_text question "E  an empty world" || fail "the question does not offer the empty world"
shown_text question "D  a copy of the demo world" || fail "the question does not offer the demo's copy"
grep -q "a new empty world" "$work/stderr" || fail "standard error does not say what was made: $(cat "$work/stderr")"
shown_text map "a new empty world" || fail "the status bar does not say what was made"
for f in map.txt scripts.txt; do cmp -s "$work/new/$f" "$empty/$f" || fail "the new world's $f is not the empty world's"; done
for f in tiles.png items.txt; do cmp -s "$work/new/$f" "$demo/$f" || fail "the new world's $f is not the demo's"; done
run check "$work/new"
[ "$rc" -eq 0 ] && [[ "$out" == *"0 errors, 0 warnings"* ]] || fail "check on the empty world: $rc: $out $err"
# The greeter's way out: answered 1, the world ends at the box's close, and
# fief has nothing to say to the author about the script.
printf 'right right right\nchr:49\nspace\nidle:5\n' >"$work/way-out.keys"
run test "$work/new" "$work/way-out.keys" --out "$work/way-out"
[ "$rc" -eq 0 ] && [ -z "$err" ] || fail "the greeter's way out: $rc: $out $err"
shown_text asked "no script 2 yet: add it? Y adds, N not" || fail "S did not offer to add script 2"
expect_editor_row editor 0 "script 2  # speaks when"
expect_editor_row editor 20 "L34 C1 * script 2 | assembles"
shown_text talk "Hello!" || fail "F5: the actor did not talk when bumped into"

# --empty and --demo answer beforehand (the window then finds no display,
# after the world was made); a folder with a world keeps it.
for how in --empty --demo; do
  mkdir "$work/opt$how"
  (cd "$work/opt$how" && env -u DISPLAY -u WAYLAND_DISPLAY "$bin/mason" $how >/dev/null 2>"$work/stderr")
  grep -q "a new" "$work/stderr" || fail "mason $how: $(cat "$work/stderr")"
done
cmp -s "$work/opt--empty/map.txt" "$empty/map.txt" || fail "mason --empty did not make the empty world"
cmp -s "$work/opt--demo/map.txt" "$demo/map.txt" || fail "mason --demo did not make the demo's copy"
(cd "$work/opt--demo" && env -u DISPLAY -u WAYLAND_DISPLAY "$bin/mason" --empty >/dev/null 2>"$work/stderr")
grep -q "holds a world already" "$work/stderr" || fail "mason --empty on a world: $(cat "$work/stderr")"
cmp -s "$work/opt--demo/map.txt" "$demo/map.txt" || fail "mason --empty changed a world that was there"
(cd "$work/opt--demo" && "$bin/mason" --bogus >/dev/null 2>&1)
[ $? -eq 2 ] || fail "mason --bogus: not a usage error"

# A click on the question's D row chooses the demo's copy; the button's
# release and a drag after it, over the map, draw nothing.
mkdir "$work/clicked"
mason "$work/clicked" idle:2 press:30,68 move:100,100 release:100,100 idle:2 esc
[ "$last" = "end: normal" ] || fail "a click at the question: $last (the map was changed?)"
cmp -s "$work/clicked/map.txt" "$demo/map.txt" || fail "a click at the question: not the demo's copy"

# Escape at the question leaves without making anything.
mkdir "$work/left"
mason "$work/left" idle:2 esc
[ "$last" = "end: normal" ] || fail "Escape at the question: $last"
[ -z "$(ls -A "$work/left")" ] || fail "Escape at the question left files: $(ls "$work/left")"
exit $status
