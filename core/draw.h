#pragma once
// The draw: one random member of the class, put in the shown name. A single
// draw and every tick of the rolling draw run exactly this.

#include "platform/platform.h"

#include <cstdint>
#include <string_view>

namespace core {

// The roster number, 1 to 43, that a value r in [0, 1) picks:
// floor(r * 43) + 1.
std::int16_t drawIndex(float r);

// Roster entry k, for k in 1 to 43.
std::string_view rosterEntry(std::int16_t k);

// Re-seed from the clock, take the next value, show the entry it picks.
void draw(platform::Random& random, platform::Label& shownName);

}  // namespace core
