# The Windows cross build with the compiler of mingw-w64's posix thread
# model: the build of the tests that run the program's code through
# GoogleTest under Wine (see mingw-w64.cmake).
set(QINGHE_MINGW_THREADS posix)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
