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
// when the text on screen is a period old, and is held otherwise; the
// latest held change is painted at the end of its period: by the first
// change after it when changes come faster than the period (no timer), and
// otherwise by the timer that a change painted at once with none held
// asks for. The text is always the one painted last.
TEST(PaintPace, PaintsAtOnceHoldsWithinAPeriodAndEndsOnTheLatest) {
    platform::PaintPace pace;
    EXPECT_TRUE(pace.changed("a", 0, 34)) << "not paced: paint now";
    EXPECT_TRUE(pace.changed("b", 1, 34));
    EXPECT_FALSE(pace.timerWanted());
    EXPECT_EQ(pace.text(), "b");

    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("c", 2, 34)) << "the first change of a pacing paints now";
    EXPECT_TRUE(pace.timerWanted()) << "none held before it: the timer ends its period";
    EXPECT_FALSE(pace.changed("d", 12, 34)) << "within the period: held";
    EXPECT_FALSE(pace.changed("e", 22, 34));
    EXPECT_TRUE(pace.holding());
    EXPECT_EQ(pace.text(), "c") << "a held text is not on screen";
    EXPECT_TRUE(pace.timerEnded(36, 34)) << "the timer paints the latest held change";
    EXPECT_EQ(pace.text(), "e");
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.timerWanted()) << "the timer runs once";

    // Names every 10 ms: each period ends at the first change after it.
    EXPECT_FALSE(pace.changed("f", 46, 34));
    EXPECT_FALSE(pace.changed("g", 56, 34));
    EXPECT_FALSE(pace.changed("h", 66, 34));
    EXPECT_TRUE(pace.changed("i", 76, 34)) << "a period after the last paint";
    EXPECT_EQ(pace.text(), "i") << "the newest, not the held one";
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.timerWanted()) << "it found one held: the next change ends this period, not a timer";
    EXPECT_FALSE(pace.changed("j", 86, 34));
    EXPECT_TRUE(pace.changed("k", 116, 34));
    EXPECT_FALSE(pace.timerWanted());

    // Names half a second apart: each paints at once and asks for the timer,
    // which paints a draw made just after it.
    EXPECT_TRUE(pace.changed("l", 616, 34));
    EXPECT_TRUE(pace.timerWanted());
    EXPECT_FALSE(pace.timerEnded(650, 34)) << "nothing held";
    EXPECT_TRUE(pace.changed("m", 1116, 34));
    EXPECT_TRUE(pace.timerWanted());
    EXPECT_FALSE(pace.changed("n", 1126, 34)) << "a draw 10 ms after a name: held";
    EXPECT_TRUE(pace.timerEnded(1150, 34));
    EXPECT_EQ(pace.text(), "n");
}

// A timer that comes after a change has already ended its period paints
// nothing: the text on screen is younger than a period, and the held change
// waits for the next change.
TEST(PaintPace, ALateTimerLeavesTheHeldChangeToTheNextChange) {
    platform::PaintPace pace;
    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("a", 0, 34));
    EXPECT_FALSE(pace.changed("b", 10, 34));
    EXPECT_TRUE(pace.changed("c", 40, 34));
    EXPECT_FALSE(pace.changed("d", 50, 34));
    EXPECT_FALSE(pace.timerEnded(52, 34)) << "12 ms after the last paint";
    EXPECT_EQ(pace.text(), "c");
    EXPECT_TRUE(pace.changed("e", 80, 34));
    EXPECT_EQ(pace.text(), "e");
}

// The clock may wrap (GetTickCount does after 49.7 days).
TEST(PaintPace, PeriodsHoldAcrossTheClocksWrap) {
    platform::PaintPace pace;
    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("a", 0xFFFFFFF0u, 34));
    EXPECT_FALSE(pace.changed("b", 0x00000005u, 34)) << "21 ms later";
    EXPECT_TRUE(pace.changed("c", 0x00000020u, 34)) << "48 ms later";
    EXPECT_EQ(pace.text(), "c");
}

// The end of pacing keeps the text on screen: a held change is dropped and
// no timer paints it later; the next pacing starts with a change painted at
// once.
TEST(PaintPace, TheEndOfPacingKeepsTheTextOnScreen) {
    platform::PaintPace pace("x");
    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("a", 100, 34));
    EXPECT_FALSE(pace.changed("b", 110, 34));
    pace.setPaced(false);
    EXPECT_FALSE(pace.holding());
    EXPECT_FALSE(pace.timerWanted());
    EXPECT_FALSE(pace.timerEnded(200, 34)) << "nothing left to paint";
    EXPECT_EQ(pace.text(), "a");
    EXPECT_TRUE(pace.changed("c", 120, 34)) << "not paced: at once";
    pace.setPaced(true);
    EXPECT_TRUE(pace.changed("d", 125, 34)) << "a new pacing: at once";
}

}  // namespace
