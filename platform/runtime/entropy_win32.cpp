// Entropy on Windows: RtlGenRandom, which ADVAPI32 exports as
// SystemFunction036 on every Windows from XP on.

#include "platform/runtime/entropy.h"

#include <windows.h>

extern "C" __declspec(dllimport) BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace platform {

std::uint64_t systemEntropy() {
    std::uint64_t bits = 0;
    if (SystemFunction036(&bits, sizeof bits)) return bits;
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32);
}

}  // namespace platform
