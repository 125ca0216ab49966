#pragma once
// The class roster, compiled in from the roster file (see data/roster.txt).
// Entry k of the class is kRoster[k - 1].

#include <array>
#include <string_view>

namespace core {

inline constexpr int kRosterSize = 43;

extern const std::array<std::string_view, kRosterSize> kRoster;

}  // namespace core
