#!/usr/bin/env bash
# Serves the built web page on this machine, with the worlds given beside it:
#   tools/serve-web.sh SITE_DIR PORT [WORLD...]
# Each WORLD is a world's source folder (built with fief-world build), a folder
# holding its five built files, or a zip made by fief-world pack; each is served
# under worlds/NAME/ (NAME: the folder's name, or the world's name in the zip)
# and its link printed. Every world is checked, and the served tree made, before
# anything is served: a bad one is refused and nothing is served. Without
# worlds, the site's folder itself is served. ./run web calls this after the build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
site="$(cd "$1" && pwd)"
port="$2"
shift 2
tool="$here/build/bin/fief-world"
built=(WORLD.PAL WORLD.TIL WORLD.INV WORLD.SCR WORLD.000)
sources=(tiles.png map.txt items.txt scripts.txt)

# Only this machine can reach it.
serve() { exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$1" "$port"; }

if [ $# -eq 0 ]; then
  echo "The page is at http://127.0.0.1:$port/ (Ctrl+C stops the server; the folder $site can be copied to any web server)"
  serve "$site"
fi

refuse() {
  echo "./run web: $1; nothing is served" >&2
  exit 2
}

# The file of `name` in folder $1 in any case, as fief finds it: a regular
# file, or a link to one; empty when none.
in_any_case() { find "$1" -maxdepth 1 -xtype f -iname "$2" -print -quit; }
# A world's file may be a link to a file inside the world's folder (what it
# points to is copied and served); a link leading out of the folder is
# refused, since serving it would publish a file that is not the world's.
links_stay_inside() {
  local folder link target name
  folder="$(realpath "$1")"
  shift
  for name in "$@"; do
    link="$(in_any_case "$folder" "$name")"
    [ -n "$link" ] && [ -L "$link" ] || continue
    target="$(realpath "$link")"
    [[ "$target" == "$folder"/* ]] ||
      refuse "$link is a link to $target, outside the world's folder; only files inside it are served"
  done
}
holds_any() {
  local folder="$1" name
  shift
  for name in "$@"; do [ -n "$(in_any_case "$folder" "$name")" ] && return 0; done
  return 1
}

# The served tree: the site's files by link, and worlds/ holding the site's
# worlds and the given ones. Made anew at each start, removed when the server ends.
tree="$(mktemp -d "${TMPDIR:-/tmp}/suite-web.XXXXXX")"
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$tree"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for entry in "$site"/*; do
  [ "$(basename "$entry")" = worlds ] || ln -s "$entry" "$tree/"
done
mkdir "$tree/worlds"
for entry in "$site"/worlds/*; do ln -s "$entry" "$tree/worlds/"; done

links=()
names=" "
for given in "$@"; do
  [ -e "$given" ] || refuse "$given does not exist"
  scratch="$(mktemp -d "$tree/.scratch.XXXXXX")"
  if [ -f "$given" ] && [[ "$given" == *.[zZ][iI][pP] ]]; then
    # Unpacked beside a copy, where fief-world names the world's folder: the
    # zip is refused here as unpack refuses it.
    cp "$given" "$scratch/world.zip"
    unpacked="$("$tool" unpack "$scratch/world.zip" 2>"$scratch/why")" || refuse "$given: $(sed 's/^fief-world: [^:]*: //' "$scratch/why")"
    name="$(basename "$unpacked")"
    served="worlds/$name/$name.zip"
    from="$unpacked"
  elif [ -d "$given" ]; then
    links_stay_inside "$given" "${sources[@]}" "${built[@]}"
    name="$(basename "$(cd "$given" && pwd)")"
    served="worlds/$name/"
    from="$given"
    if holds_any "$given" "${sources[@]}"; then
      from="$scratch/built"
      "$tool" build "$given" "$from" >"$scratch/why" 2>&1 || { cat "$scratch/why" >&2; refuse "$given: its source does not build"; }
    else
      for file in "${built[@]}"; do
        [ -n "$(in_any_case "$given" "$file")" ] ||
          refuse "$given holds neither a world's source (${sources[*]}) nor its five built files (no $file)"
      done
      "$tool" check "$given" >"$scratch/why" 2>&1 || { cat "$scratch/why" >&2; refuse "$given: fief-world check finds errors"; }
    fi
  else
    refuse "$given is neither a folder nor a .zip"
  fi
  # fief-world's rule for a world's name (unpack has applied it to a zip's).
  [[ "$name" =~ ^[A-Za-z0-9\ _.+()-]+$ ]] && [[ "$name" != [.\ ]* ]] && [ ${#name} -le 64 ] ||
    refuse "$given: \"$name\" is not a world's name (letters, digits, space and - _ . + ( ) only, not first a dot or a space)"
  case "$names" in *" /$name/ "*) refuse "two worlds are named $name" ;; esac
  names+="/$name/ "

  # The five built files, and a zip as it was given; a world named like one
  # of the site's (demo) takes its place.
  rm -f "$tree/worlds/$name"
  mkdir "$tree/worlds/$name"
  for file in "${built[@]}"; do cp "$(in_any_case "$from" "$file")" "$tree/worlds/$name/$file"; done
  [[ "$served" == *.zip ]] && cp "$given" "$tree/$served"
  rm -rf "$scratch"
  # The name as it goes in an address: spaces, parentheses and + escaped.
  address="$(printf '%s' "$served" | sed -e 's/ /%20/g' -e 's/(/%28/g' -e 's/)/%29/g' -e 's/+/%2B/g')"
  links+=("$name: http://127.0.0.1:$port/?world=$address")
done

echo "The page is at http://127.0.0.1:$port/ (Ctrl+C stops the server). Each world plays at its link:"
printf '  %s\n' "${links[@]}"
# In the background, so that the server ends with this script however it is
# stopped (Ctrl+C, or a signal to the script alone), and the tree with it.
serve "$tree" &
server=$!
wait "$server"
