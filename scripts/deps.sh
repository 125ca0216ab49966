#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program or the
# tests need and the machine does not have yet. Sourced by run.sh and test.sh.
#
#   need_packages run    compiler, CMake, Qt 6 Widgets, fontconfig, the Chinese
#                        fonts and fontTools, which cuts the program's face from
#                        them (with munkres, not SciPy)
#   need_packages test   all of the above, GoogleTest, Google Benchmark, clang with
#                        its sanitizer and fuzzer runtimes (by the names that
#                        hold across Debian releases, not Debian 12's versioned
#                        ones), clang-format 19, which Debian 12 and 13 both
#                        have (each version formats a little differently),
#                        32-bit mingw-w64 (both
#                        thread models: the program's, and GoogleTest's) and
#                        32-bit Wine (from Debian's i386 architecture) with a
#                        zh_CN locale and the 32-bit RandR library, without
#                        which Wine sees no change of the screen's size, Xvfb
#                        and X tools (xrandr among them, which changes the
#                        virtual screen's size while the program runs),
#                        openbox, a window manager that frames the windows as
#                        a desktop does, and the package's
#                        checkers (lintian, appstream, python3-debian for the
#                        copyright file, devscripts for hardening-check), and
#                        xdg-utils, which the package recommends: with it here,
#                        the package test's install needs no network; and the
#                        accessibility bus (at-spi2-core, dbus) with its Python
#                        client (python3-pyatspi), on which a test listens as a
#                        screen reader does
#   need_packages release  the run set, 32-bit mingw-w64 and dpkg-dev (for the
#                        package's dependencies)
#   need_packages bench  the run set, Google Benchmark, Xvfb and X tools, and
#                        32-bit mingw-w64 and Wine for the Windows program
#   need_packages fresh  mmdebstrap, which makes the fresh Debian systems that
#                        fresh_debian.sh tests in
#   need_packages arm64  the run set, and the program for 64-bit ARM: Debian's
#                        cross compiler, Qt 6, OpenGL, fontconfig and GoogleTest
#                        from Debian's arm64 architecture (the amd64 moc and rcc
#                        serve both), QEMU's user-mode emulator, registered
#                        with the kernel's binfmt_misc so that arm64 programs
#                        start as any other, dpkg-dev and file (which CPack
#                        asks for) for the package's dependencies, mmdebstrap
#                        (with arch-test, which it asks for) for the arm64
#                        Debian the package is installed into, and Xvfb and X
#                        tools, to run it there. The test and release sets
#                        take it too.
#   need_packages orca   the screen reader itself, Orca, speaking through
#                        speech-dispatcher and espeak-ng into PulseAudio, for
#                        hearing the program as a blind user does
#                        (scripts/orca_listen.sh); no test needs it

set -euo pipefail

# How long an apt-get of these scripts and tests waits for the package lock
# that another apt holds, in seconds.
: "${QINGHE_APT_LOCK_WAIT:=600}"

# build_preset NAME [CMAKE_ARGS...]: configures and builds one preset of
# CMakePresets.json in build/NAME, as every script here does.
build_preset() {
    local preset=$1
    shift
    echo "==> [$preset] configuring and building (build/$preset)"
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset"
}

packages_for() {
    # python3-munkres before fonttools: fontTools needs SciPy or munkres, and
    # apt takes the first, SciPy, with what it brings (390 MB more on a
    # minimal Debian 12), unless the small one is asked for by name.
    local run=(cmake ninja-build g++ qt6-base-dev libgl-dev libfontconfig-dev fonts-noto-cjk python3-munkres fonttools)
    case "$1" in
        test | release) packages_for arm64 ;;&
        run) printf '%s\n' "${run[@]}" ;;
        test) printf '%s\n' "${run[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-dev clang-format-19 \
                    g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix googletest wine wine32:i386 libxrandr2:i386 locales \
                    xvfb xauth xdotool x11-utils x11-xserver-utils openbox desktop-file-utils xdg-utils dpkg-dev lintian appstream python3-debian devscripts \
                    unzip dbus at-spi2-core python3-pyatspi ;;
        release) printf '%s\n' "${run[@]}" g++-mingw-w64-i686-win32 dpkg-dev ;;
        bench) printf '%s\n' "${run[@]}" libbenchmark-dev xvfb xauth x11-utils xdotool \
                     g++-mingw-w64-i686-win32 wine wine32:i386 locales ;;
        fresh) printf '%s\n' mmdebstrap ;;
        arm64) printf '%s\n' "${run[@]}" crossbuild-essential-arm64 qt6-base-dev:arm64 libgl-dev:arm64 \
                     libfontconfig-dev:arm64 libgtest-dev:arm64 qemu-user-static dpkg-dev file mmdebstrap arch-test \
                     xvfb xauth xdotool x11-utils ;;
        orca) printf '%s\n' "${run[@]}" xvfb xauth xdotool dbus at-spi2-core python3-pyatspi orca speech-dispatcher \
                    speech-dispatcher-espeak-ng espeak-ng pulseaudio ;;
        *) echo "deps.sh: unknown set '$1'" >&2; return 2 ;;
    esac
}

# The sets that run the Windows program under Wine.
runs_wine() { [ "$1" = test ] || [ "$1" = bench ]; }
# The sets that build and run the program for 64-bit ARM.
runs_arm64() { [ "$1" = arm64 ] || [ "$1" = test ] || [ "$1" = release ]; }

# register_qemu_aarch64: makes the kernel start arm64 programs with QEMU,
# as systemd-binfmt does at boot from the rule the QEMU package installs
# (Debian 12's and 13's both put it in /usr/lib/binfmt.d/), for machines
# and containers where that did not run. The rule's F flag has the kernel
# open the emulator now, so it serves in chroots as well.
register_qemu_aarch64() {
    local sudo=() rule
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # The kernel's rules are seen where binfmt_misc is mounted, which a
    # container or chroot may not have done though the rule is there.
    if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
        need_root_for "reading the kernel's binfmt_misc rules"
        "${sudo[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    fi
    [ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ] && return 0
    rule=$(grep -hv '^#' /usr/lib/binfmt.d/qemu-aarch64.conf 2>/dev/null | head -n 1)
    [ -n "$rule" ] || { echo "deps.sh: QEMU's binfmt rule /usr/lib/binfmt.d/qemu-aarch64.conf is missing" >&2; exit 1; }
    echo "==> Registering QEMU with the kernel for arm64 programs (binfmt_misc)"
    need_root_for "registering it"
    printf '%s' "$rule" | "${sudo[@]}" tee /proc/sys/fs/binfmt_misc/register >/dev/null
}

# need_root_for WHAT: returns when root's rights can be had, as root or
# through sudo; stops with a word on what to do when sudo would have to ask
# for a password and there is no terminal to type it in.
need_root_for() {
    [ "$(id -u)" -ne 0 ] || return 0
    command -v sudo >/dev/null || { echo "deps.sh: $1 needs root, and sudo is not installed; run this as root" >&2; exit 1; }
    if ! [ -t 0 ] && ! sudo -n true 2>/dev/null; then
        echo "deps.sh: $1 needs root: run this as root, or from a terminal, where sudo can ask for your password" >&2
        exit 1
    fi
}

need_packages() {
    local missing=() p sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # 32-bit Wine comes from the i386 architecture.
    if runs_wine "$1" && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "==> Adding Debian's i386 architecture, for 32-bit Wine"
        need_root_for "adding it"
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    # Qt and the other libraries of the arm64 program come from the arm64
    # architecture. The next apt-get update (below, since packages of it are
    # missing) reads its lists.
    if runs_arm64 "$1" && ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "==> Adding Debian's arm64 architecture, for the program for 64-bit ARM"
        need_root_for "adding it"
        "${sudo[@]}" dpkg --add-architecture arm64
    fi
    while read -r p; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done < <(packages_for "$1" | awk '!seen[$0]++')
    if [ ${#missing[@]} -eq 0 ]; then
        echo "==> All needed Debian packages are installed."
    else
        echo "==> Installing missing Debian packages: ${missing[*]}"
        need_root_for "installing them"
        # Another apt (an unattended upgrade, a software centre, another
        # build) may hold the package lock: apt waits for it to be let go.
        echo "==> (apt waits up to ${QINGHE_APT_LOCK_WAIT} s for the package lock if another apt holds it)"
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$QINGHE_APT_LOCK_WAIT" update -q
        # Given to sudo, after it: sudo resets the environment it is started in.
        local install=(apt-get -o DPkg::Lock::Timeout="$QINGHE_APT_LOCK_WAIT" install -y -q --no-install-recommends
            "${missing[@]}")
        if [ ${#sudo[@]} -eq 0 ]; then
            DEBIAN_FRONTEND=noninteractive "${install[@]}"
        else
            sudo DEBIAN_FRONTEND=noninteractive "${install[@]}"
        fi
    fi
    ! runs_arm64 "$1" || register_qemu_aarch64
    # The Windows tests run under Wine in a Simplified Chinese locale. It is
    # listed in /etc/locale.gen, so that a later package install that
    # rebuilds the locale archive keeps it.
    if runs_wine "$1" && ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
        echo "==> Generating the zh_CN.UTF-8 locale"
        need_root_for "generating it"
        grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
            echo 'zh_CN.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        "${sudo[@]}" locale-gen >/dev/null
    fi
}
