#!/usr/bin/env bash
# Installs the Debian packages the suite needs, only those that are missing.
#   tools/install-packages.sh build   what building and playing needs
#   tools/install-packages.sh web     what building and serving the web page needs
#   tools/install-packages.sh packaging  what installing and the Debian package need
#   tools/install-packages.sh test    all of these, plus what the tests and bench/run need
set -euo pipefail

build=(g++ cmake make pkg-config libsdl2-dev libx11-dev libfreetype-dev fonts-pc xfonts-base libpng-dev libzip-dev
       help2man)  # the manual pages, made from the commands' --help
packaging=(dpkg-dev file)  # dpkg-shlibdeps, which finds the package's dependencies, and file, which CPack runs first
web=(emscripten)
web_tests=(chromium python3-websocket)
tests=(libgtest-dev libbenchmark-dev libxtst-dev xvfb xdotool x11-apps imagemagick clang libclang-rt-dev clang-format
       time python3  # bench/run: GNU time for peak memory, python3 for its table
       desktop-file-utils appstream bash-completion)  # the checks of what installing adds

# The web build installs the page's npm packages with npm ci: Debian's npm,
# unless an npm came with a node from elsewhere (which Debian's would clash with).
command -v npm >/dev/null || web+=(npm)

wanted=("${build[@]}")
case "${1:-build}" in
  web) wanted+=("${web[@]}") ;;
  packaging) wanted+=("${packaging[@]}") ;;
  test) wanted+=("${tests[@]}" "${packaging[@]}" "${web[@]}" "${web_tests[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
