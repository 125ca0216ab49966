#include "core/draw.h"
#include "core/roster.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kLargestBelowOne = std::nextafter(1.0f, 0.0f);

TEST(DrawIndex, MapsBothEndsOfTheUnitIntervalToTheFirstAndLastEntry) {
    EXPECT_EQ(core::drawIndex(0.0f), 1);
    EXPECT_EQ(core::drawIndex(kLargestBelowOne), 43);
}

TEST(Draw, ReseedsBeforeEveryValueAndShowsThePickedEntry) {
    fakes::Random random({0.0f, kLargestBelowOne, 9.5f / 43.0f});
    fakes::Label shown;
    shown.value = "旧名字";

    core::draw(random, shown);
    EXPECT_EQ(shown.value, core::kRoster[0]);
    core::draw(random, shown);
    EXPECT_EQ(shown.value, core::kRoster[42]);
    core::draw(random, shown);
    EXPECT_EQ(shown.value, core::kRoster[9]);  // entry 10, a two-character name
    EXPECT_EQ(random.calls, (std::vector<std::string>{"reseed", "next", "reseed", "next", "reseed", "next"}));
}

TEST(Draw, TheSameNameTwiceInARowIsShownAgain) {
    fakes::Random random({0.5f});
    fakes::Label shown;
    core::draw(random, shown);
    const std::string first = shown.value;
    shown.value.clear();
    core::draw(random, shown);
    EXPECT_EQ(shown.value, first);
}

// Each entry owns one forty-third of the interval: the middle of slot k
// draws entry k, two-character names with the two spaces between surname
// and given name.
TEST(Roster, EveryEntryIsDrawnFromItsSlotAndTwoCharacterNamesKeepTheirSpaces) {
    for (int k = 1; k <= 43; ++k) {
        const float middle = (static_cast<float>(k) - 0.5f) / 43.0f;
        EXPECT_EQ(core::drawIndex(middle), k) << "middle of slot " << k;
        fakes::Random random({middle});
        fakes::Label shown;
        core::draw(random, shown);
        ASSERT_EQ(shown.value, core::kRoster[static_cast<std::size_t>(k - 1)]);
        const bool twoCharacters = k == 10 || k == 20 || k == 32 || k == 40;
        // A Chinese character is three bytes of UTF-8.
        EXPECT_EQ(shown.value.size(), twoCharacters ? 8u : 9u) << "entry " << k;
        if (twoCharacters) {
            EXPECT_EQ(shown.value.substr(3, 2), "  ") << "entry " << k;
        }
    }
}

}  // namespace
