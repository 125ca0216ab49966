#!/usr/bin/env bash
# Builds both programs in release mode and puts into dist/ what a release
# offers for download: the Debian package, the Windows exe, and SHA256SUMS
# for both.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages release

echo "==> The Linux program and its package (build/release)"
cmake --preset release >/dev/null
cmake --build --preset release
rm -rf build/release/package
(cd build/release && cpack -G DEB -B package >/dev/null)

echo "==> The Windows program (build/windows-release)"
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release

version=$(sed -n 's/^QINGHE_VERSION:STRING=//p' build/release/CMakeCache.txt)
rm -rf dist
mkdir dist
cp build/release/package/qinghe_*_*.deb dist/
cp build/windows-release/app/qinghe.exe "dist/qinghe-${version}-windows.exe"
(cd dist && sha256sum -- * >SHA256SUMS)
echo "==> dist/:"
ls -l dist
cat dist/SHA256SUMS
