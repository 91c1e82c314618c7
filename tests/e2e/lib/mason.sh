# The set-up that mason's headless editor tests share, sourced with the build's
# bin folder as $1: what headless_test.sh sets (work, demo, status, fail, …),
# `mason DIR LINE…`, which runs mason in DIR on a key script of the
# given lines and sets last (the runner's last line), and the script editor's
# rows read off its snapshots.
source "$(dirname "${BASH_SOURCE[0]}")/headless_test.sh" "$1"

mason() {  # DIR, then the key script's lines
  local dir=$1
  shift
  printf '%s\n' "$@" >"$work/keys"
  mkdir -p "$work/shots"
  "$bin/headless" mason --dir "$dir" --keys "$work/keys" --out "$work/shots" >"$work/stdout" 2>"$work/stderr"
  last=$(tail -n 1 "$work/stdout")
}

# The script editor's row ROW (0 … 19 the text, 20 and 21 the status lines)
# in snapshot SHOT, LENGTH cells of it (all 53 by default).
editor_row() { "$bin/narrow_text" "$work/shots/$1.raw" 2 $((9 * $2)) "${3:-53}"; }
expect_editor_row() {  # SHOT ROW TEXT: the row starts with TEXT
  local got
  got=$(editor_row "$1" "$2")
  [[ "$got" == "$3"* ]] || fail "$1: row $2 reads \"$got\", not \"$3…\""
}

# The keys that type LINE… into the script editor, the first at the cursor,
# an Enter before each of the others. Enter keeps the indentation of the line
# it leaves (for the cursor's own line KEPT says it, 0 by default), so only
# what differs is typed or erased; "#" is typed as chr:35, since it starts a
# comment in a key script.
typing() {
  local kept=${KEPT:-0} n=0 line lead i c word start out=()
  for line; do
    lead=${line%%[! ]*}
    lead=${#lead}
    start=0
    if ((n++)); then
      out+=(enter)
      for ((i = lead; i < kept; i++)); do out+=(bksp); done
      start=$((lead < kept ? lead : kept))
    fi
    word=""
    for ((i = start; i < ${#line}; i++)); do
      c=${line:i:1}
      if [ "$c" = " " ] || [ "$c" = "#" ]; then
        [ -n "$word" ] && out+=("text:$word")
        word=""
        if [ "$c" = " " ]; then out+=(space); else out+=(chr:35); fi
      else
        word+=$c
      fi
    done
    [ -n "$word" ] && out+=("text:$word")
    ((n == 1 && lead < kept)) || kept=$lead
  done
  echo "${out[*]}"
}
