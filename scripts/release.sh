#!/usr/bin/env bash
# Builds both programs in release mode and puts into dist/ what a release
# offers for download: the Debian package, the Windows exe, a zip of the exe
# with a short 使用说明.txt for teachers, and SHA256SUMS for all three.
#
# The same commit gives the same bytes in any checkout, at any time, after
# any other build: the release is built afresh in build/dist/, its own
# folder, with dates from the last commit (SOURCE_DATE_EPOCH) and the
# checkout's paths kept out, and the package is packed with its files'
# times, owners and permissions fixed (not the umask's), so anyone can check
# that a download is what the source builds.
#
# The download page built into both programs is QINGHE_DOWNLOAD_URL from
# the environment. Without it the build's placeholder, a page that does not
# exist, would go out; the script refuses, unless told --test-build, which
# names every file of the result so.
#
#   QINGHE_DOWNLOAD_URL=https://... release.sh
#   release.sh --test-build
set -euo pipefail
cd "$(dirname "$0")/.."
test_build=
case "${1:-}" in
    "") ;;
    --test-build) test_build=1 ;;
    *) echo "usage: QINGHE_DOWNLOAD_URL=https://... $0, or $0 --test-build" >&2; exit 2 ;;
esac
placeholder=$(sed -n 's/^set(QINGHE_DOWNLOAD_URL "\([^"]*\)".*/\1/p' CMakeLists.txt)
url=${QINGHE_DOWNLOAD_URL:-$placeholder}
if [ "$url" = "$placeholder" ] && [ -z "$test_build" ]; then
    echo "release.sh: set QINGHE_DOWNLOAD_URL=https://... to the real download page (点击下载 would open the placeholder $placeholder), or run release.sh --test-build" >&2
    exit 1
fi
. scripts/deps.sh
need_packages release

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C.UTF-8
# What the build writes is readable by all, whatever the caller's umask;
# the package's permissions are set below all the same.
umask 022
dir=build/dist
rm -rf "$dir"

# release_build PRESET FOLDER: the preset's build, configured afresh in FOLDER.
release_build() {
    echo "==> [$1] configuring and building ($2)"
    cmake --preset "$1" -B "$2" "-DQINGHE_DOWNLOAD_URL=$url" >/dev/null
    cmake --build "$2"
}

release_build release "$dir/linux"  # and its package:
(cd "$dir/linux" && cpack -G DEB -B package >/dev/null)
deb=$(ls "$dir"/linux/package/qinghe_*_*.deb)
# Packed again by dpkg-deb, with every file's time clamped to
# SOURCE_DATE_EPOCH, root as their owner, and the permissions Debian's
# packages have: CPack's own archive keeps the times the build gave the
# files, and the folders it makes take the umask.
root=$dir/deb-root
dpkg-deb -R "$deb" "$root"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -perm /u+x -exec chmod 0755 {} +
find "$root" -type f ! -perm /u+x -exec chmod 0644 {} +
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

release_build windows-release "$dir/windows"

version=$(sed -n 's/^QINGHE_VERSION:STRING=//p' "$dir/linux/CMakeCache.txt")
for cache in "$dir/linux/CMakeCache.txt" "$dir/windows/CMakeCache.txt"; do
    built=$(sed -n 's/^QINGHE_DOWNLOAD_URL:STRING=//p' "$cache")
    [ "$built" = "$url" ] || { echo "$cache has the download page $built, not $url" >&2; exit 1; }
done
# A test build says so in every file's name.
mark=
[ -z "$test_build" ] || mark=-test-build
rm -rf dist
mkdir dist
base=$(basename "$deb" .deb)
cp "$deb" "dist/$base$mark.deb"
exe="dist/qinghe-${version}-windows$mark.exe"
cp "$dir/windows/app/qinghe.exe" "$exe"
python3 packaging/windows/make_zip.py "$exe" packaging/windows/使用说明.txt "dist/qinghe-${version}-windows$mark.zip"
(cd dist && sha256sum -- * >SHA256SUMS)
echo "==> dist/:"
ls -l dist
cat dist/SHA256SUMS
echo "==> 点击下载 in both programs opens: $url"
[ -z "$test_build" ] || echo "    A test build: that is the build's placeholder, a page that does not exist."
