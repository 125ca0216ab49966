/*
 * Scales one random number to a roster position and writes that entry into the label.
 */
#include "core/draw.h"

#include "core/roster.h"

#include <cmath>

namespace core {

std::int16_t drawIndex(float r) {
    // For r = 0.5, 21.5 floors to 21, giving entry 22.
    return platform::roundToInt16(std::floor(static_cast<double>(r) * static_cast<double>(kRosterSize)) + 1.0);
}

std::string_view rosterEntry(std::int16_t k) { return kRoster[static_cast<std::size_t>(k - 1)]; }

void draw(platform::Random& random, platform::Label& shownName) {
    random.reseedFromClock();
    shownName.setText(rosterEntry(drawIndex(random.next())));
}

}  // namespace core
