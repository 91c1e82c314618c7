# The set-up that mason's headless editor tests share, sourced with the build's
# bin folder as $1: work (a scratch folder removed at exit), demo, status and
# fail, and `mason DIR LINE…`, which runs mason in DIR on a key script of the
# given lines and sets last (the runner's last line).
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
demo="$here/../../worlds/demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mason() {  # DIR, then the key script's lines
  local dir=$1
  shift
  printf '%s\n' "$@" >"$work/keys"
  mkdir -p "$work/shots"
  "$bin/headless" mason --dir "$dir" --keys "$work/keys" --out "$work/shots" >"$work/stdout" 2>"$work/stderr"
  last=$(tail -n 1 "$work/stdout")
}
