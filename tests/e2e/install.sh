#!/usr/bin/env bash
# Installing: cmake --install writes the programs, the demo world, the menu
# entries with their icons, the file type, the AppStream data, the manual
# pages and the completion; the tree still works moved elsewhere; every
# command answers --help and --version and refuses wrong usage with status 2;
# tools/install.sh uninstall takes away exactly what tools/install.sh install
# wrote.
source "$(dirname "$0")/lib/headless_test.sh" "$1"
build=$(cd "$bin/.." && pwd)
top=$(cd "$here/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build's cache"

cmake --install "$build" --prefix "$work/p" >"$work/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$work/install.log")"
mv "$work/p" "$work/moved"
p="$work/moved"

# --- the tree
expected=(bin/fief bin/mason bin/limner bin/rove bin/fief-world bin/limner-files
          share/fief-suite/worlds/demo/WORLD.PAL share/fief-suite/worlds/demo/WORLD.000
          share/fief-suite/worlds/demo/map.txt share/fief-suite/worlds/demo/tiles.png
          share/fief-suite/worlds/demo/plays/playthrough.keys
          share/mime/packages/fief-suite.xml share/metainfo/net.fiefsuite.fief.metainfo.xml
          share/bash-completion/completions/fief-world share/doc/fief-suite/README.md
          share/doc/fief-suite/docs/playing.md share/doc/fief-suite/docs/fief.png)
for program in fief mason limner rove; do
  expected+=("share/applications/net.fiefsuite.$program.desktop")
  for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/net.fiefsuite.$program.png"); done
done
if command -v help2man >/dev/null; then
  for command in fief mason limner rove fief-world limner-files; do expected+=("share/man/man1/$command.1.gz"); done
fi
for file in "${expected[@]}"; do [ -f "$p/$file" ] || fail "$file is not installed"; done
[ -e "$p/bin/headless" ] && fail "the headless runner is installed"
for size in 16 32 48 64 128 256; do
  got=$(identify -format '%w %h' "$p/share/icons/hicolor/${size}x$size/apps/net.fiefsuite.fief.png" 2>/dev/null)
  [ "$got" = "$size $size" ] || fail "the ${size}px icon is $got"
done

# --- the moved tree's tools and data
mkdir "$work/elsewhere" && cd "$work/elsewhere" || exit 1
"$p/bin/fief-world" check "$p/share/fief-suite/worlds/demo" >"$work/check" 2>&1 || fail "the installed demo does not check: $(cat "$work/check")"
"$p/bin/fief-world" pack "$p/share/fief-suite/worlds/demo" >"$work/packed" 2>&1 && [ -f demo.world.zip ] ||
  fail "pack without a name did not write demo.world.zip: $(cat "$work/packed")"
if command -v man >/dev/null && command -v help2man >/dev/null; then
  man -l "$p/share/man/man1/fief-world.1.gz" 2>/dev/null | grep -q "EXIT STATUS" || fail "fief-world's manual page has no exit status"
fi

# --- --help, --version and wrong usage: COMMAND ARGS… and the status, the
# stream that must hold text and the one that must be empty
cases=(
  "fief --help|0|out" "mason --help|0|out" "limner --help|0|out" "rove --help|0|out"
  "fief-world --help|0|out" "limner-files --help|0|out"
  "fief --bogus|2|err" "fief a b|2|err" "rove x|2|err" "mason a b|2|err" "limner --demo|2|err"
  "fief-world|2|err" "fief-world frobnicate|2|err" "fief-world check|2|err" "limner-files|2|err"
  "limner-files new|2|err" "fief $work/missing|2|err"
)
for c in "${cases[@]}"; do
  IFS='|' read -r command want stream <<<"$c"
  read -r -a words <<<"$command"
  "$p/bin/${words[0]}" "${words[@]:1}" >"$work/o" 2>"$work/e"
  rc=$?
  [ $rc -eq "$want" ] || fail "$command: status $rc, not $want"
  if [ "$stream" = out ]; then
    [ -s "$work/o" ] && [ ! -s "$work/e" ] || fail "$command: the usage is not on standard output alone"
    head -1 "$work/o" | grep -q "^usage: ${words[0]}" || fail "$command: $(head -1 "$work/o")"
  else
    [ -s "$work/e" ] && [ ! -s "$work/o" ] || fail "$command: the complaint is not on standard error alone"
  fi
done
for command in fief mason limner rove fief-world limner-files; do
  got=$("$p/bin/$command" --version 2>&1)
  [ "$got" = "$command $version" ] || fail "$command --version: \"$got\""
done

# --- the desktop's files, by the desktop's own checkers where they are installed
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$p"/share/applications/*.desktop 2>&1) && [ -z "$out" ] ||
    fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$p/share/metainfo/net.fiefsuite.fief.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
fi
if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null && command -v update-desktop-database >/dev/null; then
  update-mime-database "$p/share/mime" >/dev/null 2>&1 && update-desktop-database "$p/share/applications"
  export XDG_DATA_HOME="$work/nobody" XDG_DATA_DIRS="$p/share" XDG_CONFIG_HOME="$work/nobody" XDG_CONFIG_DIRS="$work/nobody"
  type=$(xdg-mime query filetype demo.world.zip 2>&1)
  [ "$type" = application/x-fief-world ] || fail "demo.world.zip is of the type \"$type\""
  default=$(xdg-mime query default application/x-fief-world 2>&1)
  [ "$default" = net.fiefsuite.fief.desktop ] || fail "a packed world opens in \"$default\""
  unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME XDG_CONFIG_DIRS
fi

# --- fief-world's completion, with bash-completion's helpers where they are installed
if [ -f /usr/share/bash-completion/bash_completion ]; then
  mkdir -p "$work/complete/myworld" && touch "$work/complete/tiles.png" "$work/complete/a.world.zip"
  completions=(  # the line typed, what the completion offers
    "fief-world ch|check" "fief-world pa|palette pack" "fief-world test my --expect g|gameover"
    "fief-world check my|myworld" "fief-world unpack a|a.world.zip" "fief-world render myworld t|tiles.png"
  )
  for c in "${completions[@]}"; do
    IFS='|' read -r line want <<<"$c"
    got=$(cd "$work/complete" && bash -c 'source /usr/share/bash-completion/bash_completion
      source "$1"; read -r -a COMP_WORDS <<<"$2"; COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$2
      COMP_POINT=${#COMP_LINE}; _fief_world; echo "${COMPREPLY[*]}"' _ "$p/share/bash-completion/completions/fief-world" "$line" 2>&1)
    [ "$got" = "$want" ] || fail "completing \"$line\" offers \"$got\", not \"$want\""
  done
fi

# --- install and uninstall into a prefix that holds files of its own
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/applications"
printf '[Desktop Entry]\nType=Application\nName=mine\nExec=mine %%f\nMimeType=text/plain;\n' >"$prefix/share/applications/mine.desktop"
echo mine >"$prefix/bin/mine"
(cd "$prefix" && find . | sort) >"$work/before"
SUITE_BUILD="$build" "$top/tools/install.sh" install "$prefix" >"$work/run-install" 2>&1 || fail "install: $(tail -3 "$work/run-install")"
[ -x "$prefix/bin/fief" ] && [ -f "$prefix/share/fief-suite/install_manifest.txt" ] || fail "install wrote no fief or no manifest"
mkdir -p "$prefix/share/fief-suite/unpacked/castle" && echo world >"$prefix/share/fief-suite/unpacked/castle/map.txt"
SUITE_BUILD="$build" "$top/tools/install.sh" uninstall "$prefix" >"$work/run-uninstall" 2>&1 || fail "uninstall: $(cat "$work/run-uninstall")"
rm -r "$prefix/share/fief-suite/unpacked/castle/map.txt" 2>/dev/null || fail "uninstall removed the user's own world"
rmdir "$prefix/share/fief-suite/unpacked/castle" "$prefix/share/fief-suite/unpacked" "$prefix/share/fief-suite"
(cd "$prefix" && find . | sort) >"$work/after"
cmp -s "$work/before" "$work/after" || fail "uninstall left the prefix otherwise: $(diff "$work/before" "$work/after" | head -20)"

# A prefix that install made goes with the rest.
SUITE_BUILD="$build" "$top/tools/install.sh" install "$work/fresh" >"$work/run-install" 2>&1 || fail "install into a new folder: $(tail -3 "$work/run-install")"
SUITE_BUILD="$build" "$top/tools/install.sh" uninstall "$work/fresh" >"$work/run-uninstall" 2>&1
[ ! -e "$work/fresh" ] || fail "uninstall left the prefix install made: $(cd "$work/fresh" && find . | head -5)"

[ $status -eq 0 ] && echo "install: ok"
exit $status
