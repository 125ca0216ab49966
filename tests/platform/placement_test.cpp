// Where a window goes when its stored place would put part of it off the
// work area of its monitor.

#include "platform/placement.h"

#include <gtest/gtest.h>

namespace {

TEST(KeepInWorkArea, KeepsAPlaceThatFitsAndOtherwiseMovesJustEnough) {
    // The main window at 144 dpi with its frame (1014x723) on 1280x800, the
    // taskbar taking the bottom 60 pixels.
    const platform::Rect work{0, 0, 1280, 740};
    const struct {
        const char* what;
        platform::Rect frame;
        int left, top;
    } cases[] = {
        {"fits: stays", {243, 0, 1014, 723}, 243, 0},
        {"bottom off: up by what is off", {243, 195, 1014, 723}, 243, 17},
        {"right off: left by what is off", {400, 10, 1014, 723}, 266, 10},
        {"above and left of the screen: in", {-50, -20, 1014, 723}, 0, 0},
        {"larger than the work area: its top left corner in", {100, 100, 1400, 900}, 0, 0},
    };
    for (const auto& c : cases) {
        const platform::Rect placed = platform::keepInWorkArea(c.frame, work);
        EXPECT_EQ(placed.left, c.left) << c.what;
        EXPECT_EQ(placed.top, c.top) << c.what;
        EXPECT_EQ(placed.width, c.frame.width) << c.what;
        EXPECT_EQ(placed.height, c.frame.height) << c.what;
    }
    // A second monitor to the right, its work area not at 0, 0.
    const platform::Rect placed = platform::keepInWorkArea({2500, 300, 1014, 723}, {1280, 40, 1920, 1000});
    EXPECT_EQ(placed.left, 2186);
    EXPECT_EQ(placed.top, 300);
}

// The main window's client area is 665 by 456 pixels at scale 1 (9975 by
// 6840 twips); its frame adds 16 by 40 pixels.
TEST(FittingScale, TheScreensOwnWhereTheWindowFitsAndOtherwiseTheLargestThatDoes) {
    const double width = 665, height = 456;
    const struct {
        const char* what;
        double wanted;
        platform::Rect work;
        double scale;
    } cases[] = {
        {"96 dpi on 1280x800: as it is", 1.0, {0, 0, 1280, 760}, 1.0},
        {"144 dpi on 1280x800 (998x684 and a frame): as it is", 1.5, {0, 0, 1280, 760}, 1.5},
        {"192 dpi on 1366x768: the height decides", 2.0, {0, 0, 1366, 728}, (728 - 40) / height},
        {"192 dpi on 1024x768: the width decides", 2.0, {0, 0, 1024, 768}, (1024 - 16) / width},
        {"a work area of no size: a quarter", 2.0, {0, 0, 0, 0}, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(platform::fittingScale(c.wanted, width, height, 16, 40, c.work), c.scale) << c.what;
    // On Linux in logical pixels: scale 2 on 1024x768 is a 512x384 screen.
    EXPECT_DOUBLE_EQ(platform::fittingScale(1.0, 665, 456, 0, 0, {0, 0, 512, 384}), 512.0 / 665);
}

}  // namespace
