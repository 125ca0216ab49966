#!/usr/bin/env bash
# Builds everything and runs every test, five ways: a build with warnings as
# errors; the same for another class and version (tests/fixtures/), so the
# tests hold for whatever the build is given; the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the
# run); the fuzz targets for a bounded time each; and the Windows program
# cross-built with mingw-w64 and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages test
start=$SECONDS

for preset in ci settings asan fuzz windows; do
    echo "==> [$preset] configuring and building (build/$preset)"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "==> [$preset] running the tests"
    ctest --preset "$preset"
done
echo "==> All tests passed in $((SECONDS - start)) s"
