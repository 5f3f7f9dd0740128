#!/usr/bin/env bash
# Builds hidaway.exe and starts it under Wine: on your X display when there is one, otherwise on a
# new Xvfb display with Wine's virtual desktop, whose task bar holds the notification area.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# The i686 build is the one we ship; it runs only where the kernel runs 32-bit code and Wine's
# 32-bit loader is installed. Otherwise the same sources built for x86_64 run.
if [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1 \
   && dpkg-query -W -f='${db:Status-Status}' wine32:i386 2>/dev/null | grep -qx installed; then
  preset=win32 wine=/usr/lib/wine/wine
  why="this machine runs 32-bit programs: the shipped i686 build"
else
  preset=win64 wine=/usr/lib/wine/wine64
  why="this machine cannot run 32-bit programs (or has no wine32): the x86_64 build of the same sources"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$jobs" --target hidaway
exe="$PWD/build/$preset/hidaway.exe"
echo "run: $exe"
echo "run: $why, under $wine"

# A prefix of its own, apart from the tests' (which are tuned for a screen without a window manager)
# and from your ~/.wine.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-hidaway}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix boots on the display Hidaway will use, and gets Windows' fonts (Tahoma, Marlett,
# Wingdings, ...) before Hidaway starts; without them its windows are drawn in a wider stand-in
# face, with letters where the close box's cross and the arrowheads belong.
boot_prefix() {
  "$wine" wineboot -i </dev/null >/dev/null 2>&1
  cmake/wine-fonts.sh "$WINEPREFIX" "$wine"
}

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  echo "run: on your display $DISPLAY; Hidaway's icon is in your notification area (or in a"
  echo "     small \"Wine System Tray\" window when your desktop has none). Quit it from its icon."
  boot_prefix
  exec "$wine" "$exe"
fi

# No display: a fresh Xvfb, which picks a free display number itself.
state=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" >"$state/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$state"' EXIT
for _ in $(seq 100); do [[ -s $state/display ]] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$state/display")"
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
boot_prefix

vnc_hint="install x11vnc (apt-get install x11vnc), run   x11vnc -display $display -localhost"
command -v x11vnc >/dev/null && vnc_hint="run   x11vnc -display $display -localhost"
cat <<MSG
run: no display of yours, so Hidaway runs on a new Xvfb display $display, inside Wine's virtual
     desktop "Hidaway" (1024x768) with its task bar; the notification area is at its right end.
     See it:  DISPLAY=$display import -window root hidaway.png      (ImageMagick), or
              xwd -root -display $display -out hidaway.xwd, or
              $vnc_hint  and connect a VNC viewer to localhost:5900.
     Stop it: Ctrl+C here (or Exit in Hidaway's tray menu).
MSG
"$wine" explorer /desktop=Hidaway,1024x768 "$exe"
