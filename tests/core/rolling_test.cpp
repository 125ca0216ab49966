#include "core/rolling.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

namespace {

struct SpeedCase {
    const char* name;  // what the case rolls at, as the test is named
    const char* typed;
    std::int32_t interval;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << '"' << c.typed << "\" -> " << c.interval; }

class IntervalFromSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(IntervalFromSpeed, ReadsTheLeadingNumberRoundedTiesToEvenWithinBounds) {
    EXPECT_EQ(core::intervalFromSpeed(GetParam().typed), GetParam().interval) << "speed box: " << GetParam().typed;
}

constexpr auto fastest = core::kFastestInterval;
constexpr auto slowest = core::kSlowestInterval;

INSTANTIATE_TEST_SUITE_P(
    SpeedBox, IntervalFromSpeed,
    // The reading of the number and its rounding have their own tests;
    // here, that the speed box goes through both, and the bounds.
    testing::Values(SpeedCase{"Ten", "10", 10}, SpeedCase{"HalfToEvenBelow", "12.5", 12},
                    SpeedCase{"HalfToEvenAbove", "13.5", 14}, SpeedCase{"FullWidthHalfAbove", "１３．５", 14},
                    // Nothing that reads as faster than the screen can follow, or as a
                    // busy loop; nothing slower than a minute; nothing that wraps.
                    SpeedCase{"EmptyAtTheFastest", "", fastest}, SpeedCase{"NoNumberAtTheFastest", "快", fastest},
                    SpeedCase{"ZeroAtTheFastest", "0", fastest}, SpeedCase{"TooFastAtTheFastest", "3", fastest},
                    SpeedCase{"NegativeAtTheFastest", "-500", fastest}, SpeedCase{"OneMinute", "60000", 60000},
                    SpeedCase{"OverAMinuteAtTheSlowest", "60001", slowest},
                    SpeedCase{"PastInt32AtTheSlowest", "4294967306", slowest},
                    SpeedCase{"InfinityAtTheSlowest", "1e400", slowest},
                    SpeedCase{"MinusInfinityAtTheFastest", "-1e400", fastest}),
    [](const testing::TestParamInfo<SpeedCase>& param) { return std::string(param.param.name); });

TEST(ToggleRolling, StartSetsTheIntervalBeforeEnablingAndStopLeavesTheIntervalAlone) {
    fakes::Button button("开始");
    fakes::TextBox speed("12.5");
    fakes::Timer timer;

    core::toggleRolling(button, speed, timer);
    EXPECT_EQ(button.value, "停止");
    EXPECT_EQ(timer.calls, (std::vector<std::string>{"interval 12", "enable"}));

    // The speed is read at the start only.
    speed.value = "500";
    core::toggleRolling(button, speed, timer);
    EXPECT_EQ(button.value, "开始");
    EXPECT_FALSE(timer.on);
    EXPECT_EQ(timer.ms, 12);
    EXPECT_EQ(timer.calls.back(), "disable");

    core::toggleRolling(button, speed, timer);
    EXPECT_EQ(timer.ms, 500);
    EXPECT_TRUE(timer.on);
}

TEST(ToggleRolling, AnyOtherCaptionDoesNothing) {
    for (const char* caption : {"", "开始 ", "Start", "停"}) {
        fakes::Button button(caption);
        fakes::TextBox speed("10");
        fakes::Timer timer;
        core::toggleRolling(button, speed, timer);
        EXPECT_EQ(button.value, caption);
        EXPECT_TRUE(timer.calls.empty()) << "caption: " << caption;
    }
}

}  // namespace
