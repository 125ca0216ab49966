# Running the Windows programs under 32-bit Wine: one prefix for the whole run, a
# Simplified Chinese locale (so the ANSI code page is 936), and one
# wineserver kept up from the first test to the last.
set(wine_prefix "${PROJECT_BINARY_DIR}/wineprefix")
set(QINGHE_WINE_ENV "WINEPREFIX=${wine_prefix};WINEARCH=win32;WINEDEBUG=-all;LANG=zh_CN.UTF-8;LC_ALL=zh_CN.UTF-8;WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine-start COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/start.sh")
# (A test that needed a new screen may have ended the server already.)
add_test(NAME wine-stop COMMAND sh -c "wineserver -k 2>/dev/null || true")
set_tests_properties(wine-start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${QINGHE_WINE_ENV}" TIMEOUT 300)
set_tests_properties(wine-stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${QINGHE_WINE_ENV}")
