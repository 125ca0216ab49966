// The rule a label's paints follow while names roll, as both backends use it.

#include "platform/form_base.h"

#include <gtest/gtest.h>

namespace {

TEST(PaintPace, APeriodIsAThirtiethOfASecondOrAFrameOnASlowerScreen) {
    EXPECT_EQ(platform::PaintPace::period(0), 34) << "screen unknown";
    EXPECT_EQ(platform::PaintPace::period(60), 34);
    EXPECT_EQ(platform::PaintPace::period(144), 34);
    EXPECT_EQ(platform::PaintPace::period(24), 42) << "a frame of a 24 Hz screen";
    EXPECT_EQ(platform::PaintPace::period(5), 34) << "an implausible rate counts as unknown";
}

// A change paints at once when the pace is idle; changes within a period are
// held, and its end paints the latest of them; a period with none stops it.
TEST(PaintPace, PaintsAtOnceHoldsWithinAPeriodAndEndsOnTheLatest) {
    platform::PaintPace pace;
    EXPECT_TRUE(pace.changed()) << "idle: paint now";
    EXPECT_FALSE(pace.changed()) << "within the period: held";
    EXPECT_FALSE(pace.changed());
    EXPECT_TRUE(pace.holding());
    EXPECT_TRUE(pace.periodEnded()) << "the held change is painted";
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.periodEnded()) << "no change in that period: the pace stops";
    EXPECT_TRUE(pace.changed()) << "idle again: paint now";
}

}  // namespace
