# The Windows exe itself under 32-bit Wine, as the program ships.

# The screenshot tool, built for this machine.
include(ExternalProject)
set(grab_dir "${PROJECT_BINARY_DIR}/host-grab-screen")
ExternalProject_Add(host_grab_screen
  SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/picture"
  BINARY_DIR "${grab_dir}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${grab_dir}/grab_screen"
  BUILD_ALWAYS ON)
set(QINGHE_GRAB_SCREEN "${grab_dir}/grab_screen")

# Tells a window of another process that its DPI changed, as Windows does.
add_executable(dpi_changed wine/dpi_changed.cpp)
target_link_options(dpi_changed PRIVATE -municode)
qinghe_warnings(dpi_changed)

# Where the program's windows and controls are, as Windows has them.
add_executable(window_places wine/window_places.cpp)
target_link_options(window_places PRIVATE -municode)
qinghe_warnings(window_places)

# The real exe, driven with the mouse: one test a pass (wine/exe_test.sh says
# what each does), one after the other, since they share the prefix's
# settings and C:\抽签\.
foreach(pass 96dpi 144dpi 192dpi dpi-change screen-change read-only cp1252)
  add_test(NAME wine-exe-${pass}
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/exe_test.sh" ${pass} $<TARGET_FILE:qinghe> "${QINGHE_ROSTER_FILE}"
                   "青禾抽签 V${QINGHE_VERSION}" "${PROJECT_BINARY_DIR}/pictures" "${QINGHE_GRAB_SCREEN}"
                   $<TARGET_FILE:dpi_changed> $<TARGET_FILE:control_places>
                   $<TARGET_FILE:window_places>)
  set_tests_properties(wine-exe-${pass} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${QINGHE_WINE_ENV}" TIMEOUT 300
                                                   RESOURCE_LOCK wine-screen SKIP_RETURN_CODE 77)
endforeach()

# Its size and what it imports.
add_test(NAME exe-guard COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/exe_guard.sh" $<TARGET_FILE:qinghe>
                                "${PROJECT_SOURCE_DIR}/app/win32/imports.txt" "${CMAKE_OBJDUMP}"
                                "${QINGHE_VERSION}")

# The zip a release offers for download.
add_test(NAME windows-zip COMMAND "${PROJECT_SOURCE_DIR}/tests/packaging/zip_test.sh"
                                  "${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.py" $<TARGET_FILE:qinghe>
                                  "${PROJECT_SOURCE_DIR}/packaging/windows/使用说明.txt" "${PROJECT_BINARY_DIR}/zip-test")

# A failed allocation inside the C++ library still ends a program linked as
# the exe is (cmake/windows_exe.cmake) by std::abort.
add_executable(alloc_fails wine/alloc_fails.cpp)
qinghe_windows_exe(alloc_fails)
add_test(NAME lean-link-aborts COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wine/alloc_fails.sh" $<TARGET_FILE:alloc_fails>)
set_tests_properties(lean-link-aborts PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${QINGHE_WINE_ENV}" TIMEOUT 120)
