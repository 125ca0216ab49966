#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages test

echo "==> Configuring and building (build/ci, warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci

echo "==> Running the tests"
ctest --preset ci
