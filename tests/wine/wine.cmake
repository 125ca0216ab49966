# Running the Windows programs under Wine: one prefix for the whole run, a
# Simplified Chinese locale (so the ANSI code page is 936), and one
# wineserver kept up from the first test to the last.
set(wine_prefix "${PROJECT_BINARY_DIR}/wineprefix")
set(QINGHE_WINE_ENV "WINEPREFIX=${wine_prefix};WINEDEBUG=-all;LANG=zh_CN.UTF-8;LC_ALL=zh_CN.UTF-8;WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine-start COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/start.sh")
add_test(NAME wine-stop COMMAND wineserver -k)
set_tests_properties(wine-start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${QINGHE_WINE_ENV}" TIMEOUT 300)
set_tests_properties(wine-stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${QINGHE_WINE_ENV}")

# The real exe, driven with the mouse.
set(QINGHE_GRAB_SCREEN "" CACHE FILEPATH "A native grab_screen for the Wine test's screenshot (optional)")
add_test(NAME wine-exe
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/exe_test.sh" $<TARGET_FILE:qinghe> "${QINGHE_ROSTER_FILE}"
                 "${PROJECT_BINARY_DIR}/pictures" "${QINGHE_GRAB_SCREEN}")
set_tests_properties(wine-exe PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${QINGHE_WINE_ENV}" TIMEOUT 300)
