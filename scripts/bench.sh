#!/usr/bin/env bash
# Builds in release mode and prints the benchmark table: each figure beside
# its goal, all measured in this one run on this machine: the Linux program
# against a bare Qt window, the Windows program under 32-bit Wine against a
# bare Win32 window.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages bench

build_preset bench
build_preset windows-bench  # the Windows program and its floors
exec bench/run.sh build/bench/bench build/windows-bench
