/*
 * Takes the button's caption as the current state, then switches timer and caption together.
 */
#include "core/rolling.h"

#include <algorithm>

namespace core {

std::int32_t intervalFromSpeed(std::string_view speedText) {
    // "5" is raised to 10, "90000" lowered to 60000.
    const std::int32_t asked = platform::roundToInt32(platform::numberFromText(speedText));
    return std::clamp(asked, kFastestInterval, kSlowestInterval);
}

void toggleRolling(platform::Button& startStop, const platform::TextBox& speed, platform::Timer& timer) {
    const std::string caption = startStop.caption();
    if (caption == kStartCaption) {
        // Speed is read only on starting, so edits made while rolling wait for the next start.
        timer.setInterval(intervalFromSpeed(speed.text()));  // always before the timer runs
        timer.setEnabled(true);
        startStop.setCaption(kStopCaption);
    } else if (caption == kStopCaption) {
        timer.setEnabled(false);
        startStop.setCaption(kStartCaption);
    }
}

}  // namespace core
