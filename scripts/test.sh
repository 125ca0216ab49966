#!/usr/bin/env bash
# Checks that the sources are formatted, then builds everything and runs
# every test, seven ways: a build with warnings as errors; the same for
# another class and version (tests/fixtures/), so the tests hold for
# whatever the build is given; the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the
# run); the fuzz targets for a bounded time each; the Linux program
# cross-built for 64-bit ARM, its tests run under QEMU (all but the
# install into an arm64 Debian, which needs the network: the release runs
# it); and the Windows program
# cross-built with mingw-w64 and tested under Wine, twice: the exe as it
# ships, and its code through GoogleTest (built with the posix thread
# model, which GoogleTest needs).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages test
start=$SECONDS

# The tree stays formatted by its own .clang-format, read by one version of
# clang-format on every system: versions differ in small things.
echo "==> clang-format-19 --dry-run --Werror"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-19 --dry-run --Werror

for preset in ci settings asan fuzz arm64 windows windows-tests; do
    t=$SECONDS
    build_preset "$preset"
    echo "==> [$preset] built in $((SECONDS - t)) s; running the tests"
    t=$SECONDS
    ctest --preset "$preset"
    echo "==> [$preset] tests passed in $((SECONDS - t)) s"
done
echo "==> All tests passed in $((SECONDS - start)) s"
