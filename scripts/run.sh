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
   && dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  preset=win32 wine=/usr/lib/wine/wine
else
  preset=win64 wine=/usr/lib/wine/wine64
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$jobs" --target hidaway
exe="$PWD/build/$preset/hidaway.exe"
echo "run: $exe ($preset) under $wine"

export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-hidaway}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  echo "run: on your display $DISPLAY; Hidaway's icon is in the notification area"
  exec "$wine" "$exe"
fi

# No display: a fresh Xvfb, with Wine's virtual desktop so that its task bar and tray show.
display=:$(( (RANDOM % 400) + 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
cat <<MSG
run: no display of yours, so Hidaway runs on a new Xvfb display $display, in Wine's virtual desktop.
     See it:   DISPLAY=$display import -window root hidaway.png   (ImageMagick), or
               x11vnc -display $display   and connect a VNC viewer.
     Stop it:  Ctrl+C here.
MSG
"$wine" explorer /desktop=Hidaway,1280x1024 "$exe"
