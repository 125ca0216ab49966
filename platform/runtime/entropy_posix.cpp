// Entropy on Linux: the kernel's generator.

#include "platform/runtime/entropy.h"

#include <sys/random.h>

#include <chrono>

namespace platform {

std::uint64_t systemEntropy() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits;
    // Not reached on any kernel of the last ten years; the clock then.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace platform
