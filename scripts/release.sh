#!/usr/bin/env bash
# Builds both programs in release mode and puts into dist/ what a release
# offers for download: the Debian packages for PCs (amd64) and for 64-bit ARM
# (arm64, cross-built from the same sources), the Windows exe, a zip of the
# exe with a short 使用说明.txt for teachers, and SHA256SUMS for all four.
#
# The same commit gives the same bytes in any checkout, at any time, after
# any other build: the release is built afresh in build/dist/, its own
# folder, with dates from the last commit (SOURCE_DATE_EPOCH) and the
# checkout's paths kept out, and the package's files with their times,
# owners and permissions fixed (packaging/CMakeLists.txt), so anyone can
# check that a download is what the source builds.
#
# The arm64 package is also installed into a fresh arm64 Debian of this
# machine's release and run there under QEMU before anything goes into
# dist/ (root and the network).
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

# release_deb PRESET FOLDER: the preset's build and its Debian package
# (packaging/CMakeLists.txt: the same bytes from any clone). The package's
# path is left in made_deb.
release_deb() {
    release_build "$1" "$2"
    (cd "$2" && cpack -G DEB -B package >/dev/null)
    made_deb=$(ls "$2"/package/qinghe_*_*.deb)
}

# The package for PCs (amd64), and the same sources cross-built for 64-bit
# ARM (arm64: Raspberry Pi 4 and 5, ARM desktops).
release_deb release "$dir/linux"
deb=$made_deb
release_deb arm64-release "$dir/linux-arm64"
arm64_deb=$made_deb

release_build windows-release "$dir/windows"

version=$(sed -n 's/^QINGHE_VERSION:STRING=//p' "$dir/linux/CMakeCache.txt")
for cache in "$dir/linux/CMakeCache.txt" "$dir/linux-arm64/CMakeCache.txt" "$dir/windows/CMakeCache.txt"; do
    built=$(sed -n 's/^QINGHE_DOWNLOAD_URL:STRING=//p' "$cache")
    [ "$built" = "$url" ] || { echo "$cache has the download page $built, not $url" >&2; exit 1; }
done
# The arm64 package is checked as a teacher would meet it on an ARM
# computer: installed into a fresh arm64 Debian of this machine's release
# (12 on Debian 12), started there under QEMU, a name drawn and exported
# (tests/packaging/deb_foreign_test.sh, with the tests' two helpers built
# for it). This needs root and the network.
echo "==> [arm64] $(basename "$arm64_deb") installed into a fresh arm64 Debian and run there, under QEMU"
cmake --preset arm64 -B "$dir/arm64-check" >/dev/null
cmake --build "$dir/arm64-check" --target grab_screen control_places
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    need_root_for "installing the arm64 package into an arm64 Debian"
    as_root=(sudo)
fi
mkdir -p "$dir/arm64-check/runtime"
chmod 700 "$dir/arm64-check/runtime"
"${as_root[@]}" env XDG_RUNTIME_DIR="$PWD/$dir/arm64-check/runtime" tests/packaging/deb_foreign_test.sh "$arm64_deb" \
    "$(sed -n 's/^QINGHE_ROSTER_FILE:FILEPATH=//p' "$dir/linux-arm64/CMakeCache.txt")" "青禾抽签 V$version" \
    "$dir/arm64-check/pictures" "$dir/arm64-check/tests/picture/grab_screen" \
    "$dir/arm64-check/tests/places/control_places"

# A test build says so in every file's name.
mark=
[ -z "$test_build" ] || mark=-test-build
rm -rf dist
mkdir dist
for d in "$deb" "$arm64_deb"; do
    cp "$d" "dist/$(basename "$d" .deb)$mark.deb"
done
exe="dist/qinghe-${version}-windows$mark.exe"
cp "$dir/windows/app/qinghe.exe" "$exe"
python3 packaging/windows/make_zip.py "$exe" packaging/windows/使用说明.txt "dist/qinghe-${version}-windows$mark.zip"
(cd dist && sha256sum -- * >SHA256SUMS)
echo "==> dist/:"
ls -l dist
cat dist/SHA256SUMS
echo "==> 点击下载 in both programs opens: $url"
[ -z "$test_build" ] || echo "    A test build: that is the build's placeholder, a page that does not exist."
