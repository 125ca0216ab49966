#!/usr/bin/env bash
# Builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages run

build_preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "==> Built build/release/app/qinghe, but there is no display to show it on" >&2
    echo "    (neither DISPLAY nor WAYLAND_DISPLAY is set). Run this from a desktop session." >&2
    exit 1
fi
echo "==> Starting build/release/app/qinghe"
exec build/release/app/qinghe
