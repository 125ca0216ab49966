#pragma once
// The program's icon at every size it is drawn in, compiled in as pixels
// (written by tools/icon_pixels from assets/icon when building).

#include <cstdint>
#include <span>

namespace platform::qt {

struct IconPixels {
    int width;
    int height;
    const std::uint32_t* argb;  // premultiplied, a row after another
};

std::span<const IconPixels> iconPixels();

}  // namespace platform::qt
