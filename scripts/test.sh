#!/usr/bin/env bash
# Builds everything and runs every test: the core's unit tests natively, the i686 program (the
# one we ship) built and linked, and the x86_64 build's adapter tests and end-to-end scenarios
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== native: unit tests"
cmake --preset native
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

echo "== win32 (i686): hidaway.exe, built and linked"
cmake --preset win32
cmake --build --preset win32 -j"$jobs"

echo "== win64 (x86_64): adapter tests and scenarios under Wine"
cmake --preset win64
cmake --build --preset win64 -j"$jobs"
ctest --preset win64
