#!/usr/bin/env bash
# The desktop benchmark in full, under Wine: 100, 300, 1,000 and 5,000 real top-level windows,
# 60 s of idle time per response time, and the reaction windows minimised one at a time. The test
# command runs a shorter form of it (see cmake/Win32.cmake). Takes 15 to 30 minutes; arguments
# replace the defaults, e.g.
#
#   scripts/bench-desktop.sh --windows 100,1000,5000 --idle-seconds 20
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"${HIDAWAY_JOBS:-2}" --target desktop_bench

tree=build/win64
args=("$@")
if [[ ${#args[@]} -eq 0 ]]; then
  args=(--windows 100,300,1000,5000 --idle-seconds 60)
fi

# The tree's own Wine prefix and a fresh Xvfb display, as its tests use them: do not run a test
# of build/win64 at the same time.
cmake/wine-run.sh "$tree" --setup
trap 'cmake/wine-run.sh "$tree" --cleanup' EXIT
HIDAWAY_EXE="$PWD/$tree/hidaway.exe" HIDAWAY_WINDOW_CROWD_EXE="$PWD/$tree/window_crowd.exe" \
  cmake/wine-run.sh "$tree" "$tree/desktop_bench.exe" "${args[@]}"
