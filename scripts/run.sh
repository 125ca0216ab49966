#!/usr/bin/env bash
# Builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages run

echo "==> Configuring and building (build/release)"
cmake --preset release >/dev/null
cmake --build --preset release

echo "==> Starting build/release/app/qinghe"
exec build/release/app/qinghe
