#!/usr/bin/env bash
# Runs the README's test command on a fresh Debian, made here with
# mmdebstrap: Debian's essential packages, apt, git and sudo, and nothing
# set up, not even a locale. This commit is cloned into it and tested there,
# as root or as an ordinary user with sudo:
#
#   1. the project's own install step (scripts/deps.sh, the first thing
#      test.sh does), with the machine's network, through the Debian mirror
#      this machine's apt uses;
#   2. ./scripts/test.sh, in an empty environment (no LANG), in a network
#      namespace of its own: no network, and abstract sockets of its own,
#      so that its X servers cannot meet the ones of this machine, which a
#      chroot alone does not separate. Its mount namespace is its own too,
#      with the new system's root a mount point, as on a booted machine.
#
#   fresh_debian.sh [--debian 12|13] [--user] [--keep]
#
#     --debian N  the release (13, Debian's stable release, unless told)
#     --user      run as an ordinary user who may use sudo, not as root
#     --keep      reuse the system made by an earlier run, with a new clone
#
# The system is made in build/fresh/ and left there; the output of both
# steps is in build/fresh/<name>.log. Needs root (mmdebstrap, chroot and
# namespaces).
set -euo pipefail
cd "$(dirname "$0")/.."
release=13 as_user= keep=
while [ $# -gt 0 ]; do
    case "$1" in
        --debian) release=$2; shift ;;
        --user) as_user=1 ;;
        --keep) keep=1 ;;
        *) echo "usage: $0 [--debian 12|13] [--user] [--keep]" >&2; exit 2 ;;
    esac
    shift
done
case "$release" in
    12) suite=bookworm ;;
    13) suite=trixie ;;
    *) echo "fresh_debian.sh: Debian $release is not one this script knows (12 or 13)" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "fresh_debian.sh: needs root (mmdebstrap, chroot and namespaces)" >&2; exit 1; }
. scripts/deps.sh
need_packages fresh

# The Debian mirror this machine's apt is set up with.
mirror=${QINGHE_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    grep -m1 '/debian/$' || true)}
[ -n "$mirror" ] || { echo "fresh_debian.sh: no Debian mirror in this machine's apt sources; set QINGHE_DEBIAN_MIRROR" >&2; exit 1; }

name=debian$release-$([ -n "$as_user" ] && echo user || echo root)
root=$PWD/build/fresh/$name
log=$PWD/build/fresh/$name.log
mkdir -p build/fresh
: >"$log"
say() { echo "$*" | tee -a "$log"; }

if [ -z "$keep" ] || [ ! -e "$root/etc/os-release" ]; then
    say "==> Making a minimal Debian $release ($suite) in $root"
    rm -rf "$root"
    mmdebstrap --variant=minbase --include=git,sudo "$suite" "$root" "$mirror" 2>&1 | tail -n 3 | tee -a "$log"
fi

# The tester and the clone of this commit.
who=root home=/root
if [ -n "$as_user" ]; then
    who=teacher home=/home/teacher
    chroot "$root" id "$who" >/dev/null 2>&1 || chroot "$root" useradd -m -s /bin/bash "$who"
    # sudo without a password: the test runs with no terminal to type one.
    echo "$who ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$who"
    chmod 0440 "$root/etc/sudoers.d/$who"
fi
commit=$(git rev-parse HEAD)
rm -rf "$root$home/qinghe"
git clone -q --no-checkout "$PWD" "$root$home/qinghe"
git -C "$root$home/qinghe" checkout -q --detach "$commit"
chroot "$root" chown -R "$who:" "$home/qinghe"

# inside offline|online COMMAND...: COMMAND in the new system as the
# tester, in an empty environment, in namespaces of its own (mounts and
# processes; the network too when offline).
inside() {
    local net=()
    [ "$1" = offline ] && net=(--net)
    shift
    unshare --mount --propagation private --pid --fork "${net[@]}" bash -c '
        set -e
        root=$1 who=$2 home=$3
        shift 3
        mount --bind "$root" "$root"
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        ip link set lo up 2>/dev/null || true
        exec chroot "$root" runuser -u "$who" -- env -i HOME="$home" USER="$who" LOGNAME="$who" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' \
        bash "$root" "$who" "$home" "$@"
}

say "==> Debian $release, as $who: installing what the tests need (scripts/deps.sh, with the network)"
installed=0
inside online bash -c 'cd ~/qinghe && . scripts/deps.sh && need_packages test' >"$log.install" 2>&1 || installed=$?
cat "$log.install" >>"$log"
grep '^==>\|debconf' "$log.install" || true
rm -f "$log.install"
[ "$installed" -eq 0 ] ||
    { tail -n 20 "$log" >&2; echo "fresh_debian.sh: the install failed; all of it is in $log" >&2; exit 1; }

say "==> Debian $release, as $who, no network, no LANG: ./scripts/test.sh"
start=$SECONDS
status=0
inside offline bash -c 'cd ~/qinghe && ./scripts/test.sh' >>"$log" 2>&1 || status=$?
echo "==> Its last lines:"
grep -v '^\s*$' "$log" | tail -n 12 | sed 's/^/    /'
say "==> ./scripts/test.sh on Debian $release as $who: exit $status after $((SECONDS - start)) s"
exit "$status"
