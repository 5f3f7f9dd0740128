#!/usr/bin/env bash
# Takes the pictures of Hidaway's windows in docs/: the real program under Wine on a private Xvfb
# display, with three registered titles and two windows of another program hidden in the tray.
# screenshot_driver.exe opens each window as a user would (the main window, the title dialog, the
# icon browser, Options, About, and the Activation and Operations popups of the tray icons) and
# asks for its picture; this script takes it from the X display. A window the build does not have
# yet is left out, and its old picture, if any, stays. Re-running it makes the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=${HIDAWAY_JOBS:-2}

# The x86_64 build: it runs wherever 64-bit Wine does, and looks as the i686 build does.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs" --target hidaway target_window screenshot_driver

# A display and Wine prefix of their own, apart from the tests' and from the user's.
tree=$PWD/build/screenshots
mkdir -p "$tree" docs
cmake/wine-run.sh "$tree" --setup
state=$(mktemp -d)
trap 'cmake/wine-run.sh "$tree" --cleanup; rm -rf "$state"' EXIT
display=$(cat "$tree/wine-state/display")

export HIDAWAY_EXE=$PWD/build/win64/hidaway.exe
export HIDAWAY_TARGET_WINDOW_EXE=$PWD/build/win64/target_window.exe
cmake/wine-run.sh "$tree" "$PWD/build/win64/screenshot_driver.exe" "$state" &
driver=$!

# The driver asks for each picture in shot.txt and waits for shot.done.
shoot() {
  local name x y w h
  read -r name x y w h <"$state/shot.txt"
  rm -f "$state/shot.txt"
  # No dates in the files: the same windows give the same bytes.
  import -display "$display" -window root -crop "${w}x${h}+${x}+${y}" +repage -strip \
    -define png:exclude-chunks=date,time "docs/$name.png"
  echo "screenshots: docs/$name.png (${w}x${h})"
  touch "$state/shot.done"
}
while kill -0 "$driver" 2>/dev/null; do
  if [[ -f $state/shot.txt ]]; then shoot; else sleep 0.1; fi
done
wait "$driver"
