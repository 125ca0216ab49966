// The windows' layout tables themselves, which every backend and every test
// that clicks a control by its place reads: a control put on another's spot
// would pass everything that only reads the table.

#include "forms/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::Control;
using platform::ControlKind;

// How far two extents [a, a + la) and [b, b + lb) share, in twips.
int shared(int a, int la, int b, int lb) { return std::min(a + la, b + lb) - std::max(a, b); }

// The stored layout lets a label's edge run a pixel (15 twips) into its
// neighbour, as "速度" does into its box and "中奖名单" into the list; no
// control lies further on another.
constexpr int kOnePixel = 15;

TEST(LayoutTables, NoTwoControlsOverlapAndEachLiesInsideItsWindow) {
    for (const platform::Window* window : {&forms::mainWindow(), &forms::settingsWindow()}) {
        const auto& controls = window->controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Control& a = controls[i];
            if (a.kind == ControlKind::Timer) continue;
            const std::string context = " (" + std::string(window->name) + "." + std::string(a.name) + ")";
            EXPECT_GE(a.rect.left, 0) << context;
            EXPECT_GE(a.rect.top, 0) << context;
            EXPECT_GT(a.rect.width, 0) << context;
            EXPECT_GT(a.rect.height, 0) << context;
            EXPECT_LE(a.rect.left + a.rect.width, window->rect.width) << "past the window's right edge" << context;
            EXPECT_LE(a.rect.top + a.rect.height, window->rect.height) << "past the window's bottom edge" << context;
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& b = controls[j];
                if (b.kind == ControlKind::Timer) continue;
                const int across = shared(a.rect.left, a.rect.width, b.rect.left, b.rect.width);
                const int down = shared(a.rect.top, a.rect.height, b.rect.top, b.rect.height);
                EXPECT_FALSE(across > kOnePixel && down > kOnePixel)
                    << "lies on " << b.name << ": " << across << " x " << down << " twips" << context;
                EXPECT_FALSE(across > 0 && down > 0 && a.kind != ControlKind::Label && b.kind != ControlKind::Label)
                    << "touches " << b.name << context;
            }
        }
    }
}

}  // namespace
