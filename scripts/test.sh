#!/usr/bin/env bash
# Builds everything and runs every test, three ways: a build with warnings as
# errors, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (any report fails the run), and the fuzz targets for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages test
start=$SECONDS

for preset in ci asan fuzz; do
    echo "==> [$preset] configuring and building (build/$preset)"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "==> [$preset] running the tests"
    ctest --preset "$preset"
done
echo "==> All tests passed in $((SECONDS - start)) s"
