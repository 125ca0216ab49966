#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program or the
# tests need and the machine does not have yet. Sourced by run.sh and test.sh.
#
#   need_packages run    compiler, CMake, Qt 6 Widgets, the Chinese fonts
#   need_packages test   all of the above, GoogleTest, Google Benchmark, clang with
#                        its sanitizer and fuzzer runtimes, Xvfb and X tools
#   need_packages bench  the run set, Google Benchmark and Xvfb

set -euo pipefail

packages_for() {
    local run=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-noto-cjk)
    case "$1" in
        run) printf '%s\n' "${run[@]}" ;;
        test) printf '%s\n' "${run[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
                    xvfb xauth xdotool x11-utils desktop-file-utils ;;
        bench) printf '%s\n' "${run[@]}" libbenchmark-dev xvfb xauth x11-utils ;;
        *) echo "deps.sh: unknown set '$1'" >&2; return 2 ;;
    esac
}

need_packages() {
    local missing=() p
    while read -r p; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done < <(packages_for "$1")
    if [ ${#missing[@]} -eq 0 ]; then
        echo "==> All needed Debian packages are installed."
        return 0
    fi
    echo "==> Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
