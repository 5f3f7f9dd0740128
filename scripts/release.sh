#!/usr/bin/env bash
# Builds the release into build/release/: the installers and the portable zips of the i686 and the
# x86_64 program, and their SHA-256 sums (SHA256SUMS, as `sha256sum -c` reads it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=${HIDAWAY_JOBS:-2}
version=$(sed -n 's/^project(Hidaway VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

out=build/release
rm -rf "$out"
mkdir -p "$out"
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" --target release
  cp "build/$preset/release/"* "$out/"
done

files=("hidaway-$version-setup.exe" "hidaway-$version-x64-setup.exe"
       "hidaway-$version-win32.zip" "hidaway-$version-win64.zip")
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)
scripts/check-release.sh "$out"
