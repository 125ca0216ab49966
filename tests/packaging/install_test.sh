#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what a desktop needs:
# the program, a valid menu entry with a Chinese name, the icon in the
# hicolor theme at the usual sizes, the licence of the built-in face and
# the manual pages, in English and in Chinese.
#
#   install_test.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
need() { [ -e "$prefix/$1" ] || { echo "missing after install: $1" >&2; status=1; }; }
need bin/qinghe
need share/applications/qinghe.desktop
for size in 16 24 32 48 64 128 256; do need "share/icons/hicolor/${size}x${size}/apps/qinghe.png"; done
need share/icons/hicolor/scalable/apps/qinghe.svg
need share/doc/qinghe/FONT-LICENSE
# The manual page, and the Chinese one that man finds first on a zh_CN desktop.
need share/man/man1/qinghe.1.gz
need share/man/zh_CN/man1/qinghe.1.gz

desktop-file-validate "$prefix/share/applications/qinghe.desktop" || status=1
grep -qx 'Name=青禾抽签' "$prefix/share/applications/qinghe.desktop" || { echo "the menu entry has no Chinese name" >&2; status=1; }
grep -qx 'Exec=qinghe' "$prefix/share/applications/qinghe.desktop" || status=1
[ -x "$prefix/bin/qinghe" ] || { echo "the program is not executable" >&2; status=1; }
exit $status
