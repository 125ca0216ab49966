# Cross-building the Linux program for 64-bit ARM (Debian's arm64: Raspberry
# Pi 4 and 5, ARM desktops) with Debian's cross compiler
# (crossbuild-essential-arm64) against the arm64 libraries of Debian's
# multiarch, which live beside this machine's own in /usr/lib/aarch64-linux-gnu
# and share /usr/include. Qt's moc and rcc are this machine's, which the arm64
# Qt packages take (qt6-base-dev-tools serves every architecture).
#
# The programs the build makes run here under QEMU's user-mode emulator,
# which the kernel starts for arm64 programs (binfmt_misc, registered by
# scripts/deps.sh), so the tests start them as any other program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the arm64 libraries")
# The Debian architecture the package is made for.
set(QINGHE_DEBIAN_ARCH arm64)
