# The Windows program is one static exe of at most 128 KB. A static link
# carries in whatever a used part of the C++ library refers to, so two
# things decide its size besides leaving heavy library parts out of the code:
#
#  - On 32-bit Windows, GCC's exceptions unwind by DWARF tables (.eh_frame),
#    which ld's default script keeps whole; every table keeps its function,
#    so --gc-sections removes nothing that has one. The program catches no
#    exception (it is built without them), so its link uses ld's own script
#    with that one KEEP taken away: unused functions go, and a throw from
#    inside the library (out of memory) ends the program as an uncaught one
#    does. Made from `ld --verbose` at configure time, so it follows binutils.
#  - libstdc++'s default terminate handler prints the exception's demangled
#    type name, and with it come the demangler and a printf: a third of the
#    exe; and libgcc's unwinder, which without the tables could only abort.
#    app/win32/terminate.cpp gives the handler as std::abort and the
#    unwinder's entry points as aborts.
#
# It is marked terminal-server aware (--tsaware), as classroom MultiPoint
# and remote desktop servers expect of a program that needs no per-user
# compatibility shims; ld marks it DYNAMIC_BASE and NX_COMPAT by default.
#
# qinghe_windows_lean(target): compile a part of the program that way:
# without exceptions and their tables, as above, and without the guard
# that makes a function's static variable safe to start from two threads
# at once (__cxa_guard_acquire and the locking it brings, 1 KB): all of the
# program's code runs on its one window thread.
function(qinghe_windows_lean target)
  if(MINGW)
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-asynchronous-unwind-tables -fno-threadsafe-statics)
  endif()
endfunction()

# qinghe_windows_exe(target): link the program that way.
function(qinghe_windows_exe target)
  if(NOT MINGW)
    return()
  endif()
  set(script "${PROJECT_BINARY_DIR}/qinghe-pe.x")
  execute_process(COMMAND ${CMAKE_LINKER} --verbose OUTPUT_VARIABLE ld_help RESULT_VARIABLE ld_result)
  string(FIND "${ld_help}" "==================================================" first)
  string(FIND "${ld_help}" "==================================================" last REVERSE)
  if(NOT ld_result EQUAL 0 OR first EQUAL -1 OR last LESS_EQUAL first)
    message(FATAL_ERROR "Cannot read the linker's default script from `${CMAKE_LINKER} --verbose`")
  endif()
  math(EXPR start "${first} + 50")
  math(EXPR length "${last} - ${start}")
  string(SUBSTRING "${ld_help}" ${start} ${length} pe_script)
  string(REGEX REPLACE "KEEP *\\(\\*\\(\\.eh_frame\\*\\)\\)" "*(.eh_frame*)" lean_script "${pe_script}")
  if(lean_script STREQUAL pe_script)
    message(FATAL_ERROR "The linker's default script keeps no .eh_frame the way this build expects")
  endif()
  file(WRITE "${script}" "${lean_script}")
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/app/win32/terminate.cpp")
  target_link_options(${target} PRIVATE "-Wl,-T,${script}" "-Wl,--tsaware")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
  qinghe_windows_lean(${target})
endfunction()
