#!/usr/bin/env bash
# The Debian package, as a teacher meets it and as a Debian packager
# reviews it: built with CPack; checked by lintian (no errors, and no
# hardening tag even with --pedantic), hardening-check, a strict parse of
# its machine-readable copyright file, appstreamcli (--pedantic, no
# warning) and desktop-file-validate; installed with apt-get; started from
# the menu's command as an ordinary user on a virtual X server, an export
# made (it must land in that user's documents folder, the box naming it),
# and again as root, whose list must not land in /usr/bin either; and
# removed again with apt-get, leaving none of its files. The machine is
# left as it was found: the user, the package and anything installed with
# it go. Needs root; exits 77 (skipped) otherwise, or when a qinghe package
# is installed already. A package for another architecture (a cross
# build's) is checked only, with or without root.
#
# Controls are clicked where the program's layout tables put them, as
# CONTROL_PLACES prints them.
#
#   deb_test.sh BUILD_DIR ROSTER_FILE TITLE OUT_DIR GRAB_SCREEN CONTROL_PLACES
set -euo pipefail
build=$1 roster=$2 title=$3 out=$4 grab=$5 control_places=$6
mkdir -p "$out"
# A package for this machine is installed, which needs root; one for another
# architecture (a cross build's) is only checked, which does not.
foreign=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$foreign" != "$(dpkg --print-architecture)" ] || foreign=
if [ -z "$foreign" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIPPED: installing a package needs root"; exit 77; }
    if dpkg-query -W -f='${Status}' qinghe 2>/dev/null | grep -q 'install ok installed'; then
        echo "SKIPPED: a qinghe package is installed on this machine; it is left alone"
        exit 77
    fi
fi

work=$(mktemp -d /tmp/qinghe-deb-XXXXXX)
chmod 755 "$work"
user="qinghe-t$$"
# apt waits this many seconds for the package lock another apt holds.
lock_wait=${QINGHE_APT_LOCK_WAIT:-600}
pid= installed=
. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../places/places.sh"
load_places "$control_places" 1
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" purge -y -q qinghe >/dev/null 2>&1 || true
        # Whatever came in with it goes too.
        new=$(comm -13 "$work/before" <(dpkg-query -W -f='${Package}\n' | sort) || true)
        [ -z "$new" ] || DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" purge -y -q $new >/dev/null 2>&1 || true
    fi
    id "$user" >/dev/null 2>&1 && userdel -r "$user" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
use_utf8_locale

echo "==> building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work/package"/qinghe_*_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
version=$(dpkg-deb -f "$deb" Version) arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "qinghe_${version}_${arch}.deb" ] || { echo "the package is named $(basename "$deb")" >&2; exit 1; }
for field in Section Maintainer Depends Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "the package has no $field" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends does not come from the shared libraries" >&2; exit 1; }
recommends=$(dpkg-deb -f "$deb" Recommends)
for p in fonts-noto-cjk xdg-utils; do
    grep -qw "$p" <<<"$recommends" || { echo "the package does not recommend $p (Recommends: $recommends)" >&2; exit 1; }
done

echo "==> lintian"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian reports errors" >&2; exit 1; }
pedantic=$(lintian --pedantic -I "$deb" 2>/dev/null || true)
[ -z "$pedantic" ] || echo "$pedantic"
! grep -qE 'hardening|manpage-|copyright|changelog|desktop-entry|appstream' <<<"$pedantic" ||
    { echo "lintian --pedantic finds the hardening, a document or the menu entry wanting" >&2; exit 1; }
mkdir "$work/contents"
dpkg-deb -x "$deb" "$work/contents"
# hardening-check checks what the system's dpkg-buildflags ask for, less:
# - control-flow protection, which cannot show on Debian 12 or 13: their C
#   library's start files carry no CET note, so the linker drops the
#   program's, as for every program of theirs;
# - branch protection (Debian 13's hardening-check asks for it on any
#   machine), which is AArch64's BTI and PAC, asked for only there: the
#   flags are those of the package's architecture, an arm64 package's
#   checked for it on an amd64 machine too.
unchecked=(--nocfprotection)
options=$(hardening-check --help 2>&1 || true)
if grep -q nobranchprotection <<<"$options" && ! grep -q -- -mbranch-protection <<<"$(DEB_HOST_ARCH=$arch dpkg-buildflags --get CXXFLAGS)"; then
    unchecked+=(--nobranchprotection)
fi
hardening-check "${unchecked[@]}" "$work/contents/usr/bin/qinghe" ||
    { echo "hardening-check fails /usr/bin/qinghe" >&2; exit 1; }
appstream=$(appstreamcli validate --pedantic --no-net "$work/contents"/usr/share/metainfo/*.metainfo.xml 2>&1) ||
    { echo "$appstream" >&2; echo "appstreamcli rejects the metainfo" >&2; exit 1; }
echo "$appstream"
! grep -qE '^(W|E):' <<<"$appstream" || { echo "appstreamcli warns about the metainfo" >&2; exit 1; }
desktop-file-validate "$work/contents/usr/share/applications/qinghe.desktop"
# The copyright file parses strictly, the program's sources carry the
# program's licence and the face's files the face's, whose text is there.
/usr/bin/python3 - "$work/contents/usr/share/doc/qinghe/copyright" <<'PY'
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
def licence(path):
    return c.find_files_paragraph(path).license.synopsis
checks = {"app/main.cpp": "proprietary", "core/draw.cpp": "proprietary", "assets/fonts/OFL.txt": "OFL-1.1",
          "build/release/platform/qt/face/qinghe-sans.otf": "OFL-1.1"}
wrong = [f"{p}: {licence(p)}, not {want}" for p, want in checks.items() if licence(p) != want]
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
if "SIL OPEN FONT LICENSE" not in texts.get("OFL-1.1", ""):
    wrong.append("no License paragraph with the OFL's text")
if wrong:
    sys.exit("copyright: " + "; ".join(wrong))
PY
# The maker is written one way: in the copyright file, as the package's
# maintainer, as the changelog's and as the software centre's developer,
# with the release's year in the copyright.
/usr/bin/python3 - "$work/contents" "$(dpkg-deb -f "$deb" Maintainer)" <<'PY'
import gzip
import re
import sys
import xml.etree.ElementTree as ET
from glob import glob
from debian.copyright import Copyright
root, maintainer = sys.argv[1], sys.argv[2]
with open(f"{root}/usr/share/doc/qinghe/copyright", encoding="utf-8") as f:
    c = Copyright(f, strict=True)
info = ET.parse(glob(f"{root}/usr/share/metainfo/*.metainfo.xml")[0]).getroot()
maker = info.findtext("developer_name")
year = info.find("releases/release").get("date")[:4]
with gzip.open(f"{root}/usr/share/doc/qinghe/changelog.gz", "rt", encoding="utf-8") as f:
    trailer = [line for line in f if line.startswith(" -- ")]
names = {"Maintainer": maintainer.split(" <")[0], "Upstream-Contact": c.header.upstream_contact[0].split(" <")[0],
         "Copyright": c.find_files_paragraph("app/main.cpp").copyright, "developer_name": maker,
         "changelog": trailer[0][4:].split(" <")[0] if trailer else None}
wrong = [f"{k}: {v!r}" for k, v in names.items() if v != (f"{year} {maker}" if k == "Copyright" else maker)]
if len(info.findall("developer_name")) != 1 or wrong:
    sys.exit(f"the maker is not written one way ({maker!r}, {year}): " + "; ".join(wrong))
PY
for page in man1 zh_CN/man1; do
    zcat "$work/contents/usr/share/man/$page/qinghe.1.gz" | grep -q "^\.TH QINGHE 1 \"[0-9-]*\" \"qinghe $version\"" ||
        { echo "the manual page $page/qinghe.1's .TH has no date or version" >&2; exit 1; }
done
# The Chinese page is set without a warning from groff, which cannot
# break lines inside Chinese text.
warnings=$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/contents/usr/share/man/zh_CN/man1/qinghe.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; echo "groff warns about the Chinese manual page" >&2; exit 1; }

# A package for another machine (a cross build's) is checked as above, and
# installed and run in a Debian of its own architecture under emulation
# (tests/packaging/deb_foreign_test.sh), not on this one.
want=${foreign:-$(dpkg --print-architecture)}
[ "$arch" = "$want" ] || { echo "the package is for $arch, not $want" >&2; exit 1; }
if [ -n "$foreign" ]; then
    echo "==> a package for $arch: not installed on this $(dpkg --print-architecture) machine"
    exit 0
fi

echo "==> apt-get install ./$(basename "$deb") (it waits up to $lock_wait s for the package lock if another apt holds it)"
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
installed=1
(cd "$work/package" && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y -q "./$(basename "$deb")" >"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log" >&2; echo "apt-get install failed" >&2; exit 1; }
dpkg-query -L qinghe | sort >"$work/files"
[ -x /usr/bin/qinghe ] || { echo "no /usr/bin/qinghe after install" >&2; exit 1; }

echo "==> /usr/bin/qinghe as the user $user"
useradd -m -d "$work/home" -s /bin/sh "$user"
home="$work/home"
runuser -u "$user" -- mkdir -p "$home/.config" "$home/文档" "$home/runtime"
chmod 700 "$home/runtime"
printf 'XDG_DESKTOP_DIR="$HOME/桌面"\nXDG_DOCUMENTS_DIR="$HOME/文档"\n' | runuser -u "$user" -- tee "$home/.config/user-dirs.dirs" >/dev/null
start_xvfb 1280x1024x24 "$out/xvfb-deb.log"
runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$DISPLAY" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    XDG_RUNTIME_DIR="$home/runtime" PATH=/usr/bin:/bin /usr/bin/qinghe >"$out/installed-program.log" 2>&1 &
pid=$!
wid=$(find_window 30 "$title")
[ -n "$wid" ] || { echo "the installed program showed no window" >&2; cat "$out/installed-program.log" >&2; exit 1; }
echo "window: $(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
# draw_add_export [SHOT]: 抽签, 添加标签, 导出到txt; the 提示 box that follows
# is photographed (where SHOT names a file) and dismissed.
draw_add_export() {
    click draw
    click add-shown-name
    click export
    box=$(find_window 20 提示)
    [ -n "$box" ] || { echo "no message box after the export" >&2; exit 1; }
    sleep 0.5
    [ -z "${1:-}" ] || { "$grab" "$out/$1" && echo "screenshot in $out/$1"; }
    xdotool key Return
    sleep 0.3
}
# leave: 退出, and the program must end.
leave() {
    click leave
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    pid=
}
draw_add_export installed-export.png

file="$home/文档/青禾中奖名单.txt"
[ -f "$file" ] || { echo "the export is not in the user's documents folder" >&2; find "$home" -name '*.txt' >&2; exit 1; }
[ "$(stat -c %U "$file")" = "$user" ] || { echo "the export does not belong to the user" >&2; exit 1; }
name=$(tr -d '\r' <"$file")
grep -qxF "$name" "$roster" || { echo "exported \"$name\", which is not in the roster" >&2; exit 1; }
[ "$(od -An -tx1 "$file")" = "$(printf '%s\r\n' "$name" | od -An -tx1)" ] ||
    { echo "the file is not the name in UTF-8 with CR LF" >&2; exit 1; }
[ ! -e /usr/bin/青禾中奖名单.txt ] || { echo "a file appeared in /usr/bin" >&2; exit 1; }
echo "exported $name to $file"
leave

echo "==> /usr/bin/qinghe as root"
roothome="$work/root-home"
mkdir -p "$roothome/文档" "$roothome/runtime" "$roothome/.config"
chmod 700 "$roothome/runtime"
printf 'XDG_DOCUMENTS_DIR="$HOME/文档"\n' >"$roothome/.config/user-dirs.dirs"
env -i HOME="$roothome" USER=root DISPLAY="$DISPLAY" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    XDG_RUNTIME_DIR="$roothome/runtime" PATH=/usr/bin:/bin /usr/bin/qinghe >"$out/installed-program-root.log" 2>&1 &
pid=$!
wid=$(find_window 30 "$title")
[ -n "$wid" ] || { echo "the installed program showed root no window" >&2; exit 1; }
draw_add_export
[ ! -e /usr/bin/青禾中奖名单.txt ] || { rm -f /usr/bin/青禾中奖名单.txt; echo "root's export went to /usr/bin" >&2; exit 1; }
[ -f "$roothome/文档/青禾中奖名单.txt" ] || { echo "root's export is not in root's documents folder" >&2; exit 1; }
echo "root's export went to $roothome/文档, not /usr/bin"
leave

echo "==> apt-get remove qinghe"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" remove -y -q qinghe >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
left=$(while read -r f; do if [ ! -d "$f" ] && [ -e "$f" ]; then echo "$f"; fi; done <"$work/files")
[ -z "$left" ] || { echo "left behind after apt-get remove:" >&2; echo "$left" >&2; exit 1; }
echo "apt-get remove left none of the package's $(grep -c . "$work/files") paths"
