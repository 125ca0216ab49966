#pragma once
// 64 bits from the operating system's entropy source, for seeding.

#include <cstdint>

namespace platform {

std::uint64_t systemEntropy();

}  // namespace platform
