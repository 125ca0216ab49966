#include "core/rolling.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

namespace {

struct SpeedCase {
    const char* typed;
    std::int32_t interval;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << '"' << c.typed << "\" -> " << c.interval; }

class IntervalFromSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(IntervalFromSpeed, ReadsTheLeadingNumberRoundedTiesToEvenWithinBounds) {
    EXPECT_EQ(core::intervalFromSpeed(GetParam().typed), GetParam().interval) << "speed box: " << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    SpeedBox, IntervalFromSpeed,
    testing::Values(SpeedCase{"10", 10}, SpeedCase{"250", 250}, SpeedCase{"12.5", 12}, SpeedCase{"13.5", 14},
                    SpeedCase{"14.5", 14}, SpeedCase{"12.51", 13}, SpeedCase{" 20 毫秒", 20}, SpeedCase{"１０", 10},
                    SpeedCase{"１２．５", 12}, SpeedCase{"１３．５", 14},
                    // Nothing that reads as faster than the screen can follow, or as a
                    // busy loop; nothing slower than a minute; nothing that wraps.
                    SpeedCase{"", core::kFastestInterval}, SpeedCase{"快", core::kFastestInterval},
                    SpeedCase{"0", core::kFastestInterval}, SpeedCase{"3", core::kFastestInterval},
                    SpeedCase{"-500", core::kFastestInterval}, SpeedCase{"60000", 60000},
                    SpeedCase{"60001", core::kSlowestInterval}, SpeedCase{"4294967306", core::kSlowestInterval},
                    SpeedCase{"1e400", core::kSlowestInterval}, SpeedCase{"-1e400", core::kFastestInterval}),
    [](const testing::TestParamInfo<SpeedCase>& param) { return "case" + std::to_string(param.index); });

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
