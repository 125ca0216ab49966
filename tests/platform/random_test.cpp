#include "platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TEST(SystemRandom, ValuesStayInTheUnitInterval) {
    const auto random = platform::makeSystemRandom();
    for (int i = 0; i < 100000; ++i) {
        random->reseedFromClock();
        const float r = random->next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

// Re-seeding many times within one tick of the clock must not bring the
// generator back to the same state: the rolling draw would stand still.
TEST(SystemRandom, ReseedingInQuickSuccessionKeepsTheValuesMoving) {
    const auto random = platform::makeSystemRandom();
    int repeats = 0;
    float previous = -1.0f;
    for (int i = 0; i < 10000; ++i) {
        random->reseedFromClock();
        const float r = random->next();
        if (r == previous) ++repeats;
        previous = r;
    }
    EXPECT_LE(repeats, 2);  // two equal 24-bit values in a row: about one chance in 1700 over this run
}

// Every one of the 43 slots comes up about equally often: a chi-square test
// whose bound a fair generator exceeds about once in ten million runs.
TEST(SystemRandom, DrawsAreSpreadEvenlyOverTheRoster) {
    const auto random = platform::makeSystemRandom();
    constexpr int kDraws = 430000;
    std::array<int, 43> counts{};
    for (int i = 0; i < kDraws; ++i) {
        random->reseedFromClock();
        const auto slot = static_cast<std::size_t>(std::floor(static_cast<double>(random->next()) * 43.0));
        ++counts.at(slot);
    }
    const double expected = kDraws / 43.0;
    double chiSquare = 0;
    for (const int c : counts) chiSquare += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chiSquare, 110.0);  // 42 degrees of freedom
    for (const int c : counts) EXPECT_GT(c, 0);
}

}  // namespace
