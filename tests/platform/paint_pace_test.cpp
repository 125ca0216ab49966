// The rule a label's paints follow while names roll, as both backends use it.

#include "platform/paint_pace.h"

#include <gtest/gtest.h>

namespace {

TEST(PaintPace, APeriodIsAThirtiethOfASecondOrAFrameOnASlowerScreen) {
    EXPECT_EQ(platform::PaintPace::period(0), 34) << "screen unknown";
    EXPECT_EQ(platform::PaintPace::period(60), 34);
    EXPECT_EQ(platform::PaintPace::period(144), 34);
    EXPECT_EQ(platform::PaintPace::period(24), 42) << "a frame of a 24 Hz screen";
    EXPECT_EQ(platform::PaintPace::period(5), 34) << "an implausible rate counts as unknown";
}

// Not paced, every change paints at once. Paced, a change paints at once
// when the period is idle; changes within a period are held, and its end
// paints the latest of them; a period with none stops it. The text is
// always the one painted last.
TEST(PaintPace, PaintsAtOnceHoldsWithinAPeriodAndEndsOnTheLatest) {
    platform::PaintPace pace;
    EXPECT_TRUE(pace.changed("a")) << "not paced: paint now";
    EXPECT_TRUE(pace.changed("b"));
    EXPECT_FALSE(pace.periodRunning());
    EXPECT_EQ(pace.text(), "b");

    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("c")) << "idle: paint now";
    EXPECT_TRUE(pace.periodRunning());
    EXPECT_FALSE(pace.changed("d")) << "within the period: held";
    EXPECT_FALSE(pace.changed("e"));
    EXPECT_TRUE(pace.holding());
    EXPECT_EQ(pace.text(), "c") << "a held text is not on screen";
    EXPECT_TRUE(pace.periodEnded()) << "the held change is painted";
    EXPECT_EQ(pace.text(), "e");
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.periodEnded()) << "no change in that period: the pace stops";
    EXPECT_TRUE(pace.changed("f")) << "idle again: paint now";
    EXPECT_EQ(pace.text(), "f");
}

// The end of pacing keeps the text on screen: a held change is dropped and
// no period end paints it later.
TEST(PaintPace, TheEndOfPacingKeepsTheTextOnScreen) {
    platform::PaintPace pace("x");
    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("a"));
    EXPECT_FALSE(pace.changed("b"));
    pace.setPaced(false);
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.periodRunning());
    EXPECT_FALSE(pace.periodEnded()) << "nothing left to paint";
    EXPECT_EQ(pace.text(), "a");
    EXPECT_TRUE(pace.changed("c")) << "not paced: at once";
}

}  // namespace
