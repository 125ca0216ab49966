#!/usr/bin/env bash
# Builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages run

echo "==> Configuring and building (build/release)"
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "==> Built build/release/app/qinghe, but there is no display to show it on" >&2
    echo "    (neither DISPLAY nor WAYLAND_DISPLAY is set). Run this from a desktop session." >&2
    exit 1
fi
echo "==> Starting build/release/app/qinghe"
exec build/release/app/qinghe
