// The keyboard on the main window, through the program's own message loop
// (the dialog keys of IsDialogMessage): the focus back where it was after a
// look at another window. (The keys on the focused button, and the focus at
// start, are rows of the behaviour table, run on both programs.)

#include "tests/win32/program.h"

namespace win32test {
namespace {

using forms::role::kDraw;
using forms::role::kExport;
using forms::role::kOpenSettings;
using forms::role::kSpeed;
using forms::role::kStartStop;

// A key pressed and let go on the focused control, as the keyboard sends it.
void key(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));  // a repeat count of 1, the key was down
    pump(50);
}

using Win32Keyboard = Program;

// A window of another program, as far as the main window can tell.
struct OtherWindow {
    OtherWindow()
        : h(CreateWindowExW(0, L"STATIC", L"另一个程序", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    ~OtherWindow() { DestroyWindow(h); }
    HWND h;
};

void activate(HWND h) {
    SetForegroundWindow(h);
    SetActiveWindow(h);
    pump(50);
}

// Another program, the 提示 box, the settings window opened and closed:
// after each, the main window has its focus where it was, and the space
// bar presses that button again.
TEST_F(Win32Keyboard, AfterALookAwayTheFocusIsBackWhereItWas) {
    {
        main().setFocus(kStartStop);
        OtherWindow other;
        activate(other.h);
        ASSERT_NE(GetFocus(), control(kStartStop)) << "the other window did not take the focus";
        activate(mainWindow());
        EXPECT_EQ(GetFocus(), control(kStartStop)) << "after another program";
        key(VK_SPACE);
        EXPECT_EQ(textOf(control(kStartStop)), "停止");
        key(VK_SPACE);
        EXPECT_EQ(textOf(control(kStartStop)), "开始");
    }

    {
        // The click takes the focus, and the 提示 box comes up.
        const std::vector<Box> boxes = answeringBoxes([&] { press(kExport); });
        ASSERT_EQ(boxes.size(), 1u);
        pump(50);
        EXPECT_EQ(GetFocus(), control(kExport)) << "after the 提示 box";
    }

    {
        press(kOpenSettings);
        pump(50);
        ASSERT_NE(app->settingsForm(), nullptr);
        HWND settingsWindow = reinterpret_cast<HWND>(app->settingsForm()->nativeHandle());
        activate(settingsWindow);
        ASSERT_EQ(GetActiveWindow(), settingsWindow);
        SendMessageW(settingsWindow, WM_CLOSE, 0, 0);
        pump(50);
        activate(mainWindow());
        EXPECT_EQ(GetFocus(), control(kOpenSettings)) << "after the settings window";
    }
}

// How many pixels of the control's edge, all round, are not white, as
// painted now.
int inkOnTheEdge(HWND h) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    int ink = 0;
    for (int x = 0; x < r.right; ++x)
        ink += (GetPixel(dc, x, 0) != RGB(255, 255, 255)) + (GetPixel(dc, x, r.bottom - 1) != RGB(255, 255, 255));
    for (int y = 1; y + 1 < r.bottom; ++y)
        ink += (GetPixel(dc, 0, y) != RGB(255, 255, 255)) + (GetPixel(dc, r.right - 1, y) != RGB(255, 255, 255));
    ReleaseDC(h, dc);
    return ink;
}

// Once the keyboard is in use (Tab), the link that has the focus shows
// the system's focus rectangle round its edge; without the focus, none.
TEST_F(Win32Keyboard, TheDownloadLinkShowsTheFocusRectangleWhileItHasTheFocus) {
    press(kOpenSettings);
    pump(50);
    ASSERT_NE(app->settingsForm(), nullptr);
    HWND link = settings().controlWindow(forms::role::kDownloadLink);
    ASSERT_EQ(GetFocus(), link);
    key(VK_TAB);  // the only tab stop: the focus stays, and the window shows focus cues from now on
    ASSERT_EQ(GetFocus(), link);
    RECT r;
    GetClientRect(link, &r);
    const int edge = 2 * (r.right + r.bottom) - 4;
    const int focused = inkOnTheEdge(link);
    SetFocus(reinterpret_cast<HWND>(app->settingsForm()->nativeHandle()));
    pump(20);
    const int unfocused = inkOnTheEdge(link);  // the text's own, where a glyph meets the edge
    EXPECT_GT(focused - unfocused, edge / 3) << "a dotted rectangle round the link";
    EXPECT_LT(unfocused, edge / 10);
}

}  // namespace
}  // namespace win32test
