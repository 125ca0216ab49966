#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in (about a minute the first
# time) and keeps a wineserver up for all of them.
set -euo pipefail
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w  # the registry is written when the server ends
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot did not create the prefix" >&2; exit 1; }
fi
# Detached from the test's output, which CTest waits on.
# (One already running for this prefix is as good.)
wineserver -p </dev/null >/dev/null 2>&1 || true
