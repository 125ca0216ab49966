// What a screen reader reads on Windows. Active Accessibility names a
// label or a button by its window text, and a list or an edit box, which
// show none, by the static text that comes just before it in the order of
// the windows (GetWindow with GW_HWNDPREV, up to the previous tab stop).

#include "tests/win32/program.h"

namespace win32test {
namespace {

using Reading = Program;

// The static text a list or an edit box is named by, or null.
HWND labelBefore(HWND control) {
    for (HWND h = GetWindow(control, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        if (lstrcmpiW(cls, L"STATIC") == 0) return h;
        if (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) return nullptr;
    }
    return nullptr;
}

TEST_F(Reading, TheDrawnNameAndTheVersionAreWhatIsRead) {
    press(forms::role::kDraw);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(textOf(control(forms::role::kShownName)), shown());
    EXPECT_EQ(textOf(settings().controlWindow(forms::role::kVersionLabel)), forms::kVersion);
}

// The list is read as 中奖名单, not as the drawn name that is laid out
// before it; the speed box with its unit.
TEST_F(Reading, TheListAndTheSpeedBoxAreReadByTheirNames) {
    press(forms::role::kDraw);
    for (const auto& [role, name] :
         {std::pair{forms::role::kWinners, "中奖名单"}, {forms::role::kSpeed, "速度（毫秒）"}}) {
        SCOPED_TRACE(std::string(role));
        const HWND label = labelBefore(control(role));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(textOf(label), name);
        EXPECT_FALSE(IsWindowVisible(label)) << "a name for screen readers only";
    }
}

}  // namespace
}  // namespace win32test
