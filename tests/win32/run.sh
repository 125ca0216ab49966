#!/usr/bin/env bash
# tests/win32/run.sh WIN32_TEST_EXE OUT_DIR: the Windows program's own code
# under 32-bit Wine on a virtual X server, in these passes: every test at
# 96 dpi on 1280x800 (but the small screens'), then the layout's fit at 192
# dpi on 1024x768 and on 1366x768, where the main window at its full scale
# would not fit, with a DPI change on each; the export's boxes at 192 dpi on
# 1920x1080; and the buttons' paint again at 96 and 144 dpi with Wine's theme
# off, the classic look.
set -euo pipefail
exe=$1 out=$2
mkdir -p "$out"
. "$(dirname "$0")/../../scripts/xvfb.sh"
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
theme() {
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /t REG_SZ /d "$1" /f \
        >/dev/null 2>&1
}
# With no window manager on the virtual screen, Wine waits up to two
# seconds for one at every window that goes away, unless it manages its
# windows itself. The program's code is the same either way.
managed() {
    if [ "$1" = N ]; then wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    else wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f; fi >/dev/null 2>&1
}
cleanup() {
    set_dpi 96 || true
    theme 1 || true
    managed Y || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
managed N

# pass SCREEN DPI [GTEST_FILTER]
pass() {
    echo "==> $1 at $2 dpi${3:+: $3}"
    start_xvfb "$1x24" "$out/xvfb-win32-test.log"
    set_dpi "$2"
    # A new wineserver sees the new screen.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wine "$exe" ${3:+"--gtest_filter=$3"} </dev/null
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}
pass 1280x800 96 '-Win32SmallScreen.*'
pass 1024x768 192 'Win32Layout.BothWindows*:Win32SmallScreen.FromASmallerLayout*'
pass 1366x768 192 'Win32Layout.BothWindows*'
pass 1366x768 96 'Win32SmallScreen.FromFullScale*'
pass 1920x1080 192 'Win32ExportBoxes.*'
theme 0
pass 1280x800 96 'Win32Buttons.*'
pass 1280x800 144 'Win32Buttons.*'
theme 1
