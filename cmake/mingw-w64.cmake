# Cross-building the Windows program on Debian with mingw-w64: 32-bit x86, so
# that one exe runs on 32- and 64-bit Windows alike, with the compiler of the
# win32 thread model, which needs no threading library of its own (the
# posix model's would add one, 23 KB of the exe). Programs the build makes
# for Windows run here under 32-bit Wine (tests only).
#
# QINGHE_MINGW_THREADS=posix (mingw-w64-posix.cmake) picks the compiler of
# the posix thread model instead, whose standard library has the std::mutex
# GoogleTest is built on: the build of the Windows tests that use it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
if(NOT QINGHE_MINGW_THREADS)
  set(QINGHE_MINGW_THREADS win32)
endif()
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${QINGHE_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${QINGHE_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
