// What ends the Windows program when something is thrown that nothing
// catches (it is built without exceptions, so that is running out of
// memory inside the C++ library). libstdc++'s default handler would first
// print the exception's type by name, through a demangler and a printf that
// make up a third of the exe; nobody reads a GUI program's stderr.

#include <cstdlib>
#include <exception>

namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}
