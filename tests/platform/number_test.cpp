#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberFromText, ReadsTheLeadingNumberOnly) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"10", 10},         {"  42", 42},  {"\t7x", 7},   {"12.5", 12.5}, {".5", 0.5},    {"5.", 5},  {"-3", -3},
        {"+8", 8},          {"1e3", 1000}, {"2E-1", 0.2}, {"1d2", 100},   {"3e", 3},      {"3e+", 3}, {"1.2.3", 1.2},
        {"007", 7},         {"", 0},       {"abc", 0},    {"-", 0},       {".", 0},       {"x10", 0}, {"１０", 10},
        {"１２．５", 12.5}, {"－２", -2},  {"　３", 3},   {"１0", 10},    {"10　20", 10}, {"十", 0},  {"1 0", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(platform::numberFromText(c.text), c.value) << '"' << c.text << '"';
}

// Text pasted from a web page or a chat often starts with a character that
// shows as nothing or as a blank: the box must read the number it shows.
TEST(NumberFromText, SkipsInvisibleAndUnicodeBlanksInFrontOfTheNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"\u00A0500", 500},          // no-break space
        {"\u200B500", 500},          // zero-width space
        {"\uFEFF500", 500},          // byte-order mark
        {"\u2003\u202F500", 500},    // em space, narrow no-break space
        {"\u200E\u2060500", 500},    // left-to-right mark, word joiner
        {"\x01\x1F\u0085500", 500},  // controls, C0 and C1
        {"\u3000\u00A0 １２．５", 12.5},
        {"\u00A0-3", -3},
        {"\u00A0x500", 0},  // a visible character first: no number
        {"5\u00A0000", 5},  // only in front of the number
        {"\u200B", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(platform::numberFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberFromText, OutOfRangeGivesInfinityOrZeroNotGarbage) {
    EXPECT_EQ(platform::numberFromText("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::numberFromText("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::numberFromText("1e-999"), 0.0);
    EXPECT_EQ(platform::numberFromText(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::numberFromText("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(platform::numberFromText("1e99999999999999999999"), std::numeric_limits<double>::infinity());
}

TEST(Rounding, TiesGoToEvenAndOutOfRangeSaturates) {
    const struct {
        double value;
        std::int32_t as32;
        std::int16_t as16;
    } cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {12.5, 12, 12},
        {13.5, 14, 14},
        {12.51, 13, 13},
        {-0.4, 0, 0},
        {32767.4, 32767, 32767},
        {32768, 32768, 32767},
        {-40000, -40000, -32768},
        {3e9, 2147483647, 32767},
        {-3e9, -2147483647 - 1, -32768},
        {std::numeric_limits<double>::infinity(), 2147483647, 32767},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::roundToInt32(c.value), c.as32) << c.value;
        EXPECT_EQ(platform::roundToInt16(c.value), c.as16) << c.value;
    }
}

}  // namespace
