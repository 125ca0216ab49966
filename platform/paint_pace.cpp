#include "platform/paint_pace.h"

#include <algorithm>
#include <cmath>

namespace platform {

int PaintPace::period(double framesPerSecond) {
    const double frame = 1000 / (framesPerSecond >= 24 && framesPerSecond <= 1000 ? framesPerSecond : 60);
    return static_cast<int>(std::ceil(std::max(frame, 1000.0 / kTextPaintsPerSecond)));
}

}  // namespace platform
