#include "core/winners.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

TEST(AddShownName, AppendsToTheEndKeepingRepeatsAndSpaces) {
    fakes::Label shown;
    fakes::ListBox list;

    core::addShownName(shown, list);
    EXPECT_TRUE(list.items.empty()) << "nothing is shown at start";

    shown.value = "王子涵";
    core::addShownName(shown, list);
    core::addShownName(shown, list);
    shown.value = "吴  迪";
    core::addShownName(shown, list);
    EXPECT_EQ(list.items, (Items{"王子涵", "王子涵", "吴  迪"}));
}

TEST(ClearShownName, EmptiesTheNameLeavesTheListAndMakesAddDoNothing) {
    fakes::Label shown;
    shown.value = "李欣怡";
    fakes::ListBox list;
    list.items = {"王子涵"};

    core::clearShownName(shown);
    EXPECT_EQ(shown.value, "");
    core::addShownName(shown, list);
    EXPECT_EQ(list.items, (Items{"王子涵"}));
}

TEST(RemoveSelected, TakesOutOnlyTheSelectedEntryAndNothingWhenNoneIsSelected) {
    fakes::ListBox list;
    list.items = {"一", "二", "三"};

    list.selected = -1;
    core::removeSelected(list);
    EXPECT_EQ(list.items, (Items{"一", "二", "三"}));

    list.selected = 1;
    core::removeSelected(list);
    EXPECT_EQ(list.items, (Items{"一", "三"}));
    EXPECT_EQ(list.selected, -1) << "nothing is selected after a removal";
    core::removeSelected(list);
    EXPECT_EQ(list.items, (Items{"一", "三"}));
}

TEST(AddShownName, StopsAtAsManyEntriesAsA16BitCountNumbers) {
    fakes::Label shown;
    shown.value = "王子涵";
    fakes::ListBox list;
    list.items.assign(core::kMaxWinners - 1, "李欣怡");
    core::addShownName(shown, list);
    EXPECT_EQ(list.count(), core::kMaxWinners);
    EXPECT_EQ(list.items.back(), "王子涵");
    core::addShownName(shown, list);
    EXPECT_EQ(list.count(), core::kMaxWinners) << "a full list takes no more";
}

TEST(ClearList, EmptiesTheListAndAnEmptyListStaysEmpty) {
    fakes::ListBox list;
    list.items = {"一", "二"};
    core::clearList(list);
    EXPECT_TRUE(list.items.empty());
    core::clearList(list);
    EXPECT_TRUE(list.items.empty());
}

}  // namespace
