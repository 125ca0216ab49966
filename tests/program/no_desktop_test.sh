#!/usr/bin/env bash
# The real program with no desktop to show its window on: DISPLAY unset, and
# DISPLAY naming a server that is not there. Either way it must say so in one
# plain Chinese sentence and end with status 1, not abort with Qt's advice
# to reinstall.
#
#   no_desktop_test.sh PROGRAM
set -uo pipefail
program=$1
status=0
. "$(dirname "$0")/../../scripts/xvfb.sh"
use_utf8_locale
# A display number no server answers on.
for n in $(seq 250 299); do [ -e "/tmp/.X11-unix/X$n" ] || { gone=":$n"; break; }; done
for display in "" "$gone"; do
    err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1 >/dev/null)
    code=$?
    echo "DISPLAY='$display': exit $code: $err"
    [ "$code" -eq 1 ] || { echo "expected exit status 1" >&2; status=1; }
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "expected one line" >&2; status=1; }
    case "$err" in
        青禾抽签：找不到可以显示窗口的桌面*请在图形桌面中启动本程序。) ;;
        *) echo "not the program's own sentence" >&2; status=1 ;;
    esac
done
exit $status
