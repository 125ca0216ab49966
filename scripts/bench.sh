#!/usr/bin/env bash
# Builds in release mode and prints the benchmark table: each figure beside
# its goal, all measured in this one run on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages bench

echo "==> Configuring and building (build/bench, release)"
cmake --preset bench >/dev/null
cmake --build --preset bench
exec bench/run.sh build/bench/bench
