// A DPI change on a small screen: the window is laid out, as at start, at
// the largest scale at which it fits its monitor, with every control inside
// its client area. run.sh runs the first at 96 dpi on 1366x768 and the
// second at 192 dpi on 1024x768, where the window starts laid out smaller.

#include "tests/win32/program.h"

namespace win32test {
namespace {

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The scale the window's controls are laid out at, in dpi: from the width
// of its widest control, the shown name.
double layoutDpiOf(Program& program) {
    RECT r;
    GetWindowRect(program.control(forms::role::kShownName), &r);
    for (const platform::Control& c : forms::mainWindow().controls)
        if (c.name == forms::role::kShownName) return (r.right - r.left) * 1440.0 / c.rect.width;
    return 0;
}

// The window lies wholly in its monitor's work area, as large as fits there
// at `dpi` or at its full size, and every control is inside its client area
// and at the window's one scale.
void expectFitted(Program& program, UINT dpi, const std::string& when) {
    HWND window = program.mainWindow();
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    const RECT work = workAreaOf(window);
    EXPECT_GE(frame.left, work.left) << when;
    EXPECT_GE(frame.top, work.top) << when;
    EXPECT_LE(frame.right, work.right) << when;
    EXPECT_LE(frame.bottom, work.bottom) << when;

    const double layoutDpi = layoutDpiOf(program);
    EXPECT_LE(layoutDpi, dpi + 1.0) << when;
    if (layoutDpi < dpi - 1.0) {
        const long spare = std::min((work.right - work.left) - (frame.right - frame.left),
                                    (work.bottom - work.top) - (frame.bottom - frame.top));
        EXPECT_LE(spare, 12) << when << ": laid out at " << layoutDpi << " dpi, smaller than it need be";
    }
    for (const platform::Control& c : forms::mainWindow().controls) {
        if (c.kind == platform::ControlKind::Timer) continue;
        RECT r;
        GetWindowRect(program.main().controlWindow(c.name), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GE(r.left, 0) << when << " " << c.name;
        EXPECT_GE(r.top, 0) << when << " " << c.name;
        EXPECT_LE(r.right, client.right) << when << " " << c.name;
        EXPECT_LE(r.bottom, client.bottom) << when << " " << c.name;
        EXPECT_NEAR(r.bottom - r.top, c.rect.height * layoutDpi / 1440.0, 1.5) << when << " " << c.name;
    }
    std::printf("%s: window %ldx%ld, laid out at %.1f dpi\n", when.c_str(), frame.right - frame.left,
                frame.bottom - frame.top, layoutDpi);
}

// Windows' suggestion for a change from `from` to `to` dpi: the window as it
// is, scaled, at the same top left corner.
RECT suggestedFor(HWND window, UINT from, UINT to) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top, r.left + MulDiv(r.right - r.left, static_cast<int>(to), static_cast<int>(from)),
            r.top + MulDiv(r.bottom - r.top, static_cast<int>(to), static_cast<int>(from))};
}

UINT screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

using Win32SmallScreen = Program;

// 1366x768 at 96 dpi, then 192: the window at twice its size would reach
// below the screen, and 开始 and 抽签 with it.
TEST_F(Win32SmallScreen, FromFullScaleAChangeToAScaleThatDoesNotFitLaysTheWindowOutSmaller) {
    HWND window = mainWindow();
    const UINT dpi = screenDpi();
    ASSERT_NEAR(layoutDpiOf(*this), dpi, 1.0) << "starts at its full scale";
    const RECT suggested = suggestedFor(window, dpi, dpi * 2);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi * 2, dpi * 2), reinterpret_cast<LPARAM>(&suggested));
    expectFitted(*this, dpi * 2, "after a change to " + std::to_string(dpi * 2) + " dpi");
    EXPECT_LT(layoutDpiOf(*this), dpi * 2 - 1.0);
}

// 1024x768 at 192 dpi, laid out smaller from the start: a change to a
// larger, the same, and a smaller scale, each from the window as the one
// before left it.
TEST_F(Win32SmallScreen, FromASmallerLayoutEachChangeKeepsTheWindowFitted) {
    HWND window = mainWindow();
    UINT dpi = screenDpi();
    ASSERT_LT(layoutDpiOf(*this), dpi - 1.0) << "starts laid out smaller";
    expectFitted(*this, dpi, "at start");
    for (const UINT next : {dpi * 3 / 2, dpi, dpi, dpi * 3 / 4, dpi / 2, dpi}) {
        const RECT suggested = suggestedFor(window, dpi, next);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
        expectFitted(*this, next, "from " + std::to_string(dpi) + " to " + std::to_string(next) + " dpi");
        dpi = next;
    }
}

}  // namespace
}  // namespace win32test
