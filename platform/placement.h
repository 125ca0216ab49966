#pragma once
// Where a window goes on its screen, and at what scale it is laid out there;
// both backends place their windows by these.

#include "platform/platform.h"

namespace platform {

// Where a window goes on screen, its frame and the work area of its monitor
// in the same units: where it is, when it lies wholly in the work area;
// otherwise moved just enough that it does. A window larger than the work
// area keeps its top left corner (and so its title bar) in it.
Rect keepInWorkArea(const Rect& frame, const Rect& workArea);

// The scale a window is laid out at, geometry and fonts together: the
// screen's own, `wanted`, where the window fits in the work area of its
// monitor at it; otherwise the largest smaller one at which it does, so that
// no control is cut off on a small screen at a large scale. `clientWidth`
// and `clientHeight` are the client area in pixels at scale 1, `frameWidth`
// and `frameHeight` what the window's frame adds to it, in the work area's
// pixels. A work area too small for even a quarter of the wanted scale gets
// that quarter.
double fittingScale(double wanted, double clientWidth, double clientHeight, int frameWidth, int frameHeight,
                    const Rect& workArea);

}  // namespace platform
