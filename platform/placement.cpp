#include "platform/placement.h"

#include <algorithm>

namespace platform {

Rect keepInWorkArea(const Rect& frame, const Rect& workArea) {
    const auto keep = [](int start, int length, int areaStart, int areaLength) {
        start = std::min(start, areaStart + areaLength - length);  // the far edge in
        return std::max(start, areaStart);                         // the near edge in, which wins
    };
    Rect placed = frame;
    placed.left = keep(frame.left, frame.width, workArea.left, workArea.width);
    placed.top = keep(frame.top, frame.height, workArea.top, workArea.height);
    return placed;
}

double fittingScale(double wanted, double clientWidth, double clientHeight, int frameWidth, int frameHeight,
                    const Rect& workArea) {
    double scale = wanted;
    if (clientWidth > 0) scale = std::min(scale, (workArea.width - frameWidth) / clientWidth);
    if (clientHeight > 0) scale = std::min(scale, (workArea.height - frameHeight) / clientHeight);
    return std::max(scale, wanted / 4);
}

}  // namespace platform
