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

}  // namespace
}  // namespace win32test
