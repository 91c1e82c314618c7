#!/usr/bin/env bash
# The allocation test's window runs (fief, rove and limner in real windows,
# typed into through the X server) under Xvfb; the test binary counts what
# they allocate once started.
set -u
bin=$1
source "$(dirname "$0")/lib/xvfb.sh"
export SDL_VIDEODRIVER=x11
xvfb_start || exit 1
"$bin/allocations_test" --gtest_filter='*Window*'
