#!/usr/bin/env bash
# Builds in release mode and prints the benchmark table: each figure beside
# its goal, all measured in this one run on this machine: the Linux program
# against a bare Qt window, the Windows program under 32-bit Wine against a
# bare Win32 window.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages bench

echo "==> Configuring and building (build/bench, release)"
cmake --preset bench >/dev/null
cmake --build --preset bench
echo "==> Configuring and building the Windows program and its floor (build/windows-bench)"
cmake --preset windows-bench >/dev/null
cmake --build --preset windows-bench
exec bench/run.sh build/bench/bench build/windows-bench
