#!/usr/bin/env bash
# Installs the suite, takes it away again, or makes its Debian package:
#   tools/install.sh install [PREFIX]    build, then cmake --install into PREFIX (default ~/.local)
#   tools/install.sh uninstall [PREFIX]  remove exactly the files that install wrote there
#   tools/install.sh package             build, then the .deb (CPack) in build/; prints its path
# ./run install, ./run uninstall and ./run package call it. What install wrote
# is listed in PREFIX/share/fief-suite/install_manifest.txt, which uninstall
# reads: cmake's list of the files, the desktop caches and folders that
# installing made (each folder ending in /), and what an earlier install
# into the same prefix listed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${SUITE_BUILD:-$here/build}"  # the tests install from their own build
what="${1:-}"
[ $# -ge 1 ] && shift

usage() {
  echo "usage: ./run install [PREFIX]    install the suite into PREFIX (default ~/.local; no root needed there)" >&2
  echo "       ./run uninstall [PREFIX]  remove what ./run install wrote into PREFIX" >&2
  echo "       ./run package             make the Debian package, build/fief-suite_VERSION_ARCH.deb" >&2
  exit 2
}

# Configured as ./run configures it when ./test has not set the tree up.
build_all() {
  "$here/tools/install-packages.sh" "$1"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Configuring the build in $build"
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j "${JOBS:-$(nproc)}" | sed -u -e '/Built target /d'
}

# The desktop's caches of file types and menu entries, where the tools are there.
refresh_caches() {
  local share="$1/share"
  if [ -d "$share/mime/packages" ] && command -v update-mime-database >/dev/null; then
    update-mime-database "$share/mime" || true
  fi
  if [ -d "$share/applications" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database "$share/applications" || true
  fi
}

case "$what" in
  install)
    [ $# -le 1 ] || usage
    prefix="${1:-$HOME/.local}"
    made=""
    [ -d "$prefix" ] || made=yes
    mkdir -p "$prefix" && prefix="$(cd "$prefix" && pwd)"
    build_all packaging
    manifest="$prefix/share/fief-suite/install_manifest.txt"
    before=$(mktemp)
    trap 'rm -f "$before"' EXIT
    listing() { find "$prefix" \( -type d -printf '%p/\n' \) -o -printf '%p\n' | sort; }
    listing >"$before"
    cmake --install "$build" --prefix "$prefix" | sed -u -e '/^-- Up-to-date: /d'
    refresh_caches "$prefix"
    { cat "$build/install_manifest.txt"; echo; listing | comm -13 "$before" -
      if [ -f "$manifest" ]; then cat "$manifest"; fi
      if [ -n "$made" ]; then echo "$prefix/"; fi; } | grep -v -x -F "$manifest" | sort -u >"$before.new"
    mv "$before.new" "$manifest"
    echo "Installed into $prefix ($(grep -c '[^/]$' "$manifest") files, listed in $manifest)"
    case ":$PATH:" in *":$prefix/bin:"*) ;; *) echo "$prefix/bin is not on your PATH: add it to play with \`fief\`" ;; esac
    ;;
  uninstall)
    [ $# -le 1 ] || usage
    prefix="${1:-$HOME/.local}"
    prefix="$(cd "$prefix" 2>/dev/null && pwd)" || { echo "./run uninstall: $1 is not a folder" >&2; exit 1; }
    manifest="$prefix/share/fief-suite/install_manifest.txt"
    [ -f "$manifest" ] || { echo "./run uninstall: nothing of the suite is installed in $prefix (no $manifest)" >&2; exit 1; }
    folders=()
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      case "$line" in "$prefix"/*) ;; *) echo "./run uninstall: $line lies outside $prefix; left alone" >&2; continue ;; esac
      case "$line" in */) folders+=("${line%/}") ;; *) rm -f -- "$line" ;; esac
    done <"$manifest"
    rm -f -- "$manifest"
    # The folders install made, deepest first, each once it is empty: the
    # user's own worlds in share/fief-suite stay, and so does their folder.
    printf '%s\n' "${folders[@]}" | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2- |
      while IFS= read -r dir; do rmdir -- "$dir" 2>/dev/null || true; done
    # The desktop's caches that were there before install, made again without the suite.
    if [ -f "$prefix/share/mime/mime.cache" ] && command -v update-mime-database >/dev/null; then
      update-mime-database "$prefix/share/mime" || true
    fi
    if [ -f "$prefix/share/applications/mimeinfo.cache" ] && command -v update-desktop-database >/dev/null; then
      update-desktop-database "$prefix/share/applications" || true
    fi
    echo "Removed the suite from $prefix"
    ;;
  package)
    [ $# -eq 0 ] || usage
    build_all packaging
    (cd "$build" && cpack -G DEB >/dev/null)
    ls -t "$build"/fief-suite_*.deb | head -n 1
    ;;
  *) usage ;;
esac
