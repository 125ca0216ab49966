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
# So are the services Wine starts with the first program a server runs
# (winedevice.exe), which stay as long as it does: started by a test that
# prints to CTest, they would keep its output open and CTest waiting.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
