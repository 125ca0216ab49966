#!/usr/bin/env bash
# Builds both programs in release mode and puts into dist/ what a release
# offers for download: the Debian package, the Windows exe, a zip of the exe
# with a short 使用说明.txt for teachers, and SHA256SUMS for all three.
#
# The same commit gives the same bytes in any checkout, at any time: the
# builds take their dates from the last commit (SOURCE_DATE_EPOCH), keep
# the checkout's paths out, and the package is packed with its files'
# times and owners fixed, so anyone can check that a download is what the
# source builds.
#
# The download page built into both programs is QINGHE_DOWNLOAD_URL from
# the environment, or the build's default placeholder, which says so.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages release

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C.UTF-8
url_setting=()
[ -z "${QINGHE_DOWNLOAD_URL:-}" ] || url_setting=("-DQINGHE_DOWNLOAD_URL=$QINGHE_DOWNLOAD_URL")

build_preset release "${url_setting[@]}"  # and its package:
rm -rf build/release/package build/release/deb-root
(cd build/release && cpack -G DEB -B package >/dev/null)
deb=$(ls build/release/package/qinghe_*_*.deb)
# Packed again by dpkg-deb, with every file's time clamped to
# SOURCE_DATE_EPOCH and root as their owner: CPack's own archive keeps the
# times the build gave the files.
dpkg-deb -R "$deb" build/release/deb-root
find build/release/deb-root -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build build/release/deb-root "$deb" >/dev/null

build_preset windows-release "${url_setting[@]}"

version=$(sed -n 's/^QINGHE_VERSION:STRING=//p' build/release/CMakeCache.txt)
url=$(sed -n 's/^QINGHE_DOWNLOAD_URL:STRING=//p' build/release/CMakeCache.txt)
url_windows=$(sed -n 's/^QINGHE_DOWNLOAD_URL:STRING=//p' build/windows-release/CMakeCache.txt)
[ "$url" = "$url_windows" ] || { echo "the two builds have different download pages: $url and $url_windows" >&2; exit 1; }
rm -rf dist
mkdir dist
cp "$deb" dist/
exe="dist/qinghe-${version}-windows.exe"
cp build/windows-release/app/qinghe.exe "$exe"
python3 packaging/windows/make_zip.py "$exe" packaging/windows/使用说明.txt "dist/qinghe-${version}-windows.zip"
(cd dist && sha256sum -- * >SHA256SUMS)
echo "==> dist/:"
ls -l dist
cat dist/SHA256SUMS
echo "==> 点击下载 in both programs opens: $url"
placeholder=$(sed -n 's/^set(QINGHE_DOWNLOAD_URL "\([^"]*\)".*/\1/p' CMakeLists.txt)
if [ "$url" = "$placeholder" ]; then
    echo "    That is the build's placeholder, a page that does not exist. For a real release run" >&2
    echo "    QINGHE_DOWNLOAD_URL=https://... ./scripts/release.sh" >&2
fi
