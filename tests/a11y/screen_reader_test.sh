#!/usr/bin/env bash
# What a screen reader hears of the real program: under a virtual X server,
# on a session bus and an accessibility bus of the test's own, listen.py
# listens as Orca does while real keys draw and roll, and saves the
# accessibility tree after a draw.
#
#   screen_reader_test.sh PROGRAM OUT_DIR
set -euo pipefail
program=$1 out=$2
mkdir -p "$out"
here=$(dirname "$0")
. "$here/../../scripts/xvfb.sh"
cleanup() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
use_utf8_locale
start_xvfb 1280x1024x24 "$out/xvfb-a11y.log"
# Qt asks the session bus whether a screen reader is on; nothing else here
# may answer for this machine's own desktop.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
dbus-run-session -- /usr/bin/python3 "$here/listen.py" "$program" "$out"
