#pragma once
// The rolling draw: the draw again and again, paced by a timer, until the
// user stops it. Its only state is the caption of its start/stop button.

#include "platform/platform.h"

#include <cstdint>
#include <string_view>

namespace core {

inline constexpr std::string_view kStartCaption = "开始";  // idle
inline constexpr std::string_view kStopCaption = "停止";   // rolling

// The pace the speed box can ask for, in milliseconds between two draws.
// Below 10 ms no screen or eye keeps up and Windows' timers go no faster;
// above one minute a name would stand so long that rolling means nothing.
inline constexpr std::int32_t kFastestInterval = 10;
inline constexpr std::int32_t kSlowestInterval = 60'000;

// The timer interval for what the speed box holds: its leading number,
// rounded to nearest with ties to even, kept within the bounds above.
std::int32_t intervalFromSpeed(std::string_view speedText);

// The start/stop button's click: starts rolling when it reads "开始", stops
// when it reads "停止", and does nothing for any other caption.
void toggleRolling(platform::Button& startStop, const platform::TextBox& speed, platform::Timer& timer);

}  // namespace core
