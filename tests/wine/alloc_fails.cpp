// A program linked as the exe is (the lean link script and the terminate
// handler of cmake/windows_exe.cmake) that asks the C++ library for more
// memory than a 32-bit process has. It must end as the exe would, by
// std::abort (exit status 3): not by a crash, and not by going on with a
// null pointer, as it would if a failed allocation no longer threw.

#include <cstddef>
#include <new>

int main() {
    // Through a pointer the compiler cannot see through, so that the
    // allocation is not left out as unused.
    void* (*volatile allocate)(std::size_t) = ::operator new;
    volatile std::size_t huge = static_cast<std::size_t>(-1) / 4 * 3;
    return allocate(huge) != nullptr ? 1 : 2;  // reached only if the allocation did not fail
}
