#!/usr/bin/env bash
# Builds the web page into build-web/site: first the native build's tools
# (in build/), then the WebAssembly module and the page with Debian's
# emscripten (emcmake, a build folder of its own, so the native build is
# untouched), with the page's npm packages. Prints the site's folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"

# Debian's emscripten runs its JavaScript tools with `node` and needs the
# modules Debian installs in /usr/share/nodejs; a node from elsewhere that
# comes first on the path (or replaced Debian's) does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Its Python scripts are run by Debian's Python, whatever python3 comes first.
export EMSDK_PYTHON=/usr/bin/python3

# The native tools that run at build time: the glyph generator, and what each
# program's launch description needs to make the files the page starts it on
# (fief's demo world, limner's starter set). A tree that ./test has not set up
# gets a native build without the tests, as ./run makes it.
source "$here/tools/launch.sh"
targets=(make_glyphs icons)
for program in $(launch_programs); do
  [ "$(launch_field "$program" page)" = off ] && continue
  read -r -a needs <<<"$(launch_field "$program" needs)"
  targets+=("${needs[@]}")
done
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_TESTS=OFF >/dev/null
fi
cmake --build "$here/build" -j "$jobs" --target "${targets[@]}" >/dev/null
# The page's npm packages (host/web/package.json, each pinned to a version
# and a hash in package-lock.json), installed as the lock says into the web
# build's folder; the site gets copies of their files, so the page fetches
# nothing from elsewhere. Installed again only when the two files change.
packages="$here/build-web/npm"
if ! cmp -s "$here/host/web/package.json" "$packages/installed/package.json" ||
   ! cmp -s "$here/host/web/package-lock.json" "$packages/installed/package-lock.json"; then
  rm -rf "$packages"
  mkdir -p "$packages/installed"
  cp "$here/host/web/package.json" "$here/host/web/package-lock.json" "$packages/"
  (cd "$packages" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  cp "$packages/package.json" "$packages/package-lock.json" "$packages/installed/"
fi
# emcmake says on standard error how it runs cmake, at every start: that line
# is dropped (cmake's own warnings and errors are shown), so that a page
# already up to date is made without a word.
mkdir -p "$here/build-web"
said="$here/build-web/configure.err"
configured=0
emcmake cmake -S "$here" -B "$here/build-web" -DCMAKE_BUILD_TYPE=Release \
  -DSUITE_NATIVE_BUILD="$here/build" -DSUITE_WEB_PACKAGES="$packages/node_modules" >/dev/null 2>"$said" || configured=$?
grep -v '^configure: cmake ' "$said" >&2 || true
[ "$configured" -eq 0 ] || exit "$configured"
cmake --build "$here/build-web" -j "$jobs" >/dev/null
echo "$here/build-web/site"
