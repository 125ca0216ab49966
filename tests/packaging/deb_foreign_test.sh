#!/usr/bin/env bash
# The Debian package of a cross build (arm64), as a teacher meets it on an
# ARM computer: a fresh, minimal Debian of the package's architecture, and
# of this machine's release (the one whose libraries the package was built
# against and depends on: 12 on Debian 12), is made with mmdebstrap, from
# the Debian mirror this machine's apt uses; the
# package is installed into it with apt-get (with what it recommends, as
# apt does for a teacher), and its /usr/bin/qinghe started there as an
# ordinary user, under QEMU (the kernel's binfmt_misc, as scripts/deps.sh
# registers it), on a virtual X server of this machine; a name is drawn,
# added and exported, and the export must be a roster name in the user's
# documents folder. Screenshots of the window and of the box go to OUT_DIR.
#
# Needs root (mmdebstrap, chroot, namespaces); exits 77 (skipped) otherwise.
# Needs the network, for the new system's packages. Everything it makes is
# in one folder under /tmp, removed at the end; its mounts are in namespaces
# of its own.
#
# Controls are clicked where the program's layout tables put them, as
# CONTROL_PLACES prints them.
#
#   deb_foreign_test.sh BUILD_DIR|PACKAGE.deb ROSTER_FILE TITLE OUT_DIR GRAB_SCREEN CONTROL_PLACES
set -euo pipefail
from=$1 roster=$2 title=$3 out=$4 grab=$5 control_places=$6
mkdir -p "$out"
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: making a Debian system needs root"; exit 77; }
suite=${QINGHE_FOREIGN_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
[ -n "$suite" ] || { echo "this machine's Debian release has no codename in /etc/os-release; set QINGHE_FOREIGN_SUITE" >&2; exit 1; }
mirror=${QINGHE_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    grep -m1 '/debian/$' || true)}
[ -n "$mirror" ] || { echo "no Debian mirror in this machine's apt sources; set QINGHE_DEBIAN_MIRROR" >&2; exit 1; }

work=$(mktemp -d /tmp/qinghe-foreign-XXXXXX)
root=$work/root
pid=
. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../places/places.sh"
load_places "$control_places" 1
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
use_utf8_locale

if [ -d "$from" ]; then
    echo "==> building the package"
    cpack -G DEB --config "$from/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work/package"/qinghe_*_*.deb)
else
    deb=$from
fi
arch=$(dpkg-deb -f "$deb" Architecture)
echo "$(basename "$deb"): $arch, $(stat -c %s "$deb") bytes"

# inside COMMAND...: COMMAND in the new system, in mount and process
# namespaces of its own (all its processes end with it).
inside() {
    unshare --mount --propagation private --pid --fork --kill-child bash -c '
        set -e
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        exec chroot "$root" "$@"' bash "$root" "$@"
}

echo "==> a fresh Debian ($suite, $arch) made with mmdebstrap"
start=$SECONDS
mmdebstrap --arch="$arch" --variant=minbase --include=passwd "$suite" "$root" "$mirror" >"$work/mmdebstrap.log" 2>&1 ||
    { tail -n 20 "$work/mmdebstrap.log" >&2; echo "mmdebstrap failed" >&2; exit 1; }
echo "made in $((SECONDS - start)) s; its processor: $(inside uname -m)"
[ "$(inside dpkg --print-architecture)" = "$arch" ] || { echo "the new system is not $arch" >&2; exit 1; }

echo "==> apt-get install ./$(basename "$deb") there"
start=$SECONDS
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
inside sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /root/$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; echo "apt-get install failed" >&2; exit 1; }
echo "installed in $((SECONDS - start)) s ($(grep -c '^Setting up' "$work/apt.log") packages set up)"
[ -x "$root/usr/bin/qinghe" ] || { echo "no /usr/bin/qinghe after install" >&2; exit 1; }

echo "==> /usr/bin/qinghe as a teacher, there"
user=teacher home=/home/teacher
inside useradd -m -s /bin/sh "$user"
inside runuser -u "$user" -- mkdir -p "$home/.config" "$home/文档" "$home/runtime"
inside chmod 700 "$home/runtime"
printf 'XDG_DOCUMENTS_DIR="$HOME/文档"\n' | inside runuser -u "$user" -- tee "$home/.config/user-dirs.dirs" >/dev/null
# The X server is this machine's: the new system reaches it through its
# abstract socket, which a chroot shares.
start_xvfb 1280x1024x24 "$out/xvfb-foreign.log"
start=$SECONDS
inside runuser -u "$user" -- env -i HOME="$home" USER="$user" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$home/runtime" PATH=/usr/bin:/bin /usr/bin/qinghe >"$out/foreign-program.log" 2>&1 &
pid=$!
wid=$(find_window 90 "$title") || true
[ -n "$wid" ] || { echo "the installed program showed no window" >&2; cat "$out/foreign-program.log" >&2; exit 1; }
echo "window after $((SECONDS - start)) s: $(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
click draw
sleep 1
"$grab" "$out/foreign-drawn.png" && echo "screenshot in $out/foreign-drawn.png"
click add-shown-name
click export
box=$(find_window 30 提示) || true
[ -n "$box" ] || { echo "no message box after the export" >&2; exit 1; }
sleep 1
"$grab" "$out/foreign-export.png" && echo "screenshot in $out/foreign-export.png"
xdotool key Return
sleep 0.5

file="$root$home/文档/青禾中奖名单.txt"
[ -f "$file" ] || { echo "the export is not in the user's documents folder" >&2; find "$root$home" -name '*.txt' >&2; exit 1; }
[ "$(inside stat -c %U "$home/文档/青禾中奖名单.txt")" = "$user" ] || { echo "the export does not belong to the user" >&2; exit 1; }
name=$(tr -d '\r' <"$file")
grep -qxF "$name" "$roster" || { echo "exported \"$name\", which is not in the roster" >&2; exit 1; }
[ "$(od -An -tx1 "$file")" = "$(printf '%s\r\n' "$name" | od -An -tx1)" ] ||
    { echo "the file is not the name in UTF-8 with CR LF" >&2; exit 1; }
echo "exported $name to $home/文档 in the $arch Debian"
click leave
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || { echo "the program did not end after 退出" >&2; exit 1; }
pid=
