#!/usr/bin/env bash
# Builds everything and runs every test, four ways: a build with warnings as
# errors, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (any report fails the run), the fuzz targets for a bounded time each, and
# the Windows program cross-built with mingw-w64 and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages test
start=$SECONDS

for preset in ci asan fuzz windows; do
    echo "==> [$preset] configuring and building (build/$preset)"
    extra=()
    # The Wine test borrows the native build's screenshot tool.
    [ "$preset" = windows ] && extra=(-DQINGHE_GRAB_SCREEN="$PWD/build/ci/tests/grab_screen")
    cmake --preset "$preset" "${extra[@]}" >/dev/null
    cmake --build --preset "$preset"
    echo "==> [$preset] running the tests"
    ctest --preset "$preset"
done
echo "==> All tests passed in $((SECONDS - start)) s"
