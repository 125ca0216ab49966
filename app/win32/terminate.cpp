// What ends the Windows program when something is thrown. It is built
// without exceptions and catches nothing, so a throw can only come from
// inside the C++ library (running out of memory), and the only thing left to
// do then is to end. Two parts of the library would otherwise come along for
// that, and make up a third of the exe:
//
//  - libstdc++'s default terminate handler, which first prints the
//    exception's type by name, through a demangler and a printf; nobody
//    reads a GUI program's stderr. The handler here is std::abort.
//  - libgcc's unwinder, which looks for a handler through the frames'
//    unwinding tables. The exe is linked without those tables
//    (cmake/windows_exe.cmake), so it would find none and abort anyway. The
//    entry points the library calls abort here at once, and the unwinder is
//    not linked in.
//
// A program that did catch would need both back: each is one definition
// below. tests/wine/alloc_fails.cpp checks that a failed allocation still
// ends the program by std::abort.

#include <cstdlib>
#include <exception>

namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}

// Called by the library's throw, rethrow, catch and cleanup code, with
// arguments that are never looked at: none of these returns.
extern "C" {
[[noreturn]] void _Unwind_RaiseException();
[[noreturn]] void _Unwind_Resume_or_Rethrow();
[[noreturn]] void _Unwind_Resume();
[[noreturn]] void _Unwind_DeleteException();
[[noreturn]] void _Unwind_SetGR();
[[noreturn]] void _Unwind_SetIP();
[[noreturn]] void _Unwind_GetIPInfo();
[[noreturn]] void _Unwind_GetLanguageSpecificData();
[[noreturn]] void _Unwind_GetRegionStart();
[[noreturn]] void _Unwind_GetDataRelBase();
[[noreturn]] void _Unwind_GetTextRelBase();

void _Unwind_RaiseException() { std::abort(); }
void _Unwind_Resume_or_Rethrow() { std::abort(); }
void _Unwind_Resume() { std::abort(); }
void _Unwind_DeleteException() { std::abort(); }
void _Unwind_SetGR() { std::abort(); }
void _Unwind_SetIP() { std::abort(); }
void _Unwind_GetIPInfo() { std::abort(); }
void _Unwind_GetLanguageSpecificData() { std::abort(); }
void _Unwind_GetRegionStart() { std::abort(); }
void _Unwind_GetDataRelBase() { std::abort(); }
void _Unwind_GetTextRelBase() { std::abort(); }
}
