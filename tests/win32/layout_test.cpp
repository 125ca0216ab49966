// Where the windows go and how they are laid out: on a DPI change, exactly
// the rectangle Windows suggests; on a screen too small for the window at
// its scale, a smaller scale at which it fits, geometry and fonts together.

#include "tests/win32/program.h"

#include <cmath>

namespace win32test {
namespace {

SIZE sizeOf(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return {r.right - r.left, r.bottom - r.top};
}

int fontHeight(HWND h) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

// Every place the window is moved to while a test runs.
struct MoveLog {
    explicit MoveLog(HWND window)
        : hook([this, window](const CWPSTRUCT& m) {
              if (m.hwnd != window || m.message != WM_WINDOWPOSCHANGING) return;
              const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.lParam);
              if (!(pos->flags & SWP_NOMOVE)) moves.push_back({pos->x, pos->y});
          }) {}
    std::vector<POINT> moves;
    SentMessages hook;
};

using Win32Layout = Program;

// Every control of a window lies inside its client area, and its font is in
// proportion to its geometry: both come from one scale.
void expectLaidOutAtOneScale(platform::win32::Win32Form& form, const platform::Window& description) {
    RECT client;
    GetClientRect(reinterpret_cast<HWND>(form.nativeHandle()), &client);
    const double scale = static_cast<double>(client.right) / platform::pixels(description.rect.width);
    EXPECT_NEAR(client.bottom, platform::pixels(description.rect.height, scale), 1.5) << description.name;
    for (const platform::Control& c : description.controls) {
        if (c.kind == platform::ControlKind::Timer) continue;
        HWND h = form.controlWindow(c.name);
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, reinterpret_cast<HWND>(form.nativeHandle()), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GE(r.left, 0) << c.name;
        EXPECT_GE(r.top, 0) << c.name;
        EXPECT_LE(r.right, client.right) << c.name;
        EXPECT_LE(r.bottom, client.bottom) << c.name;
        EXPECT_NEAR(r.right - r.left, platform::pixels(c.rect.width, scale), 1.5) << c.name;
        EXPECT_NEAR(-fontHeight(h), platform::pixelsForPoints(c.font.points, scale), 1.5) << c.name;
    }
}

void expectWhollyInWorkArea(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
}

// At the screen's scale where the window fits; smaller, and then wholly on
// the screen, where it does not (192 dpi on 1024x768 or 1366x768).
TEST_F(Win32Layout, BothWindowsFitTheScreenAtTheLargestScaleThatFits) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    press(forms::role::kOpenSettings);
    ASSERT_NE(app->settingsForm(), nullptr);
    pump(50);

    struct Shown {
        platform::win32::Win32Form& form;
        const platform::Window& description;
    };
    for (const Shown& w : {Shown{main(), forms::mainWindow()}, Shown{settings(), forms::settingsWindow()}}) {
        HWND window = reinterpret_cast<HWND>(w.form.nativeHandle());
        expectWhollyInWorkArea(window);
        expectLaidOutAtOneScale(w.form, w.description);
        RECT client;
        GetClientRect(window, &client);
        const int natural = platform::pixels(w.description.rect.width, dpi / 96.0);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const SIZE frame = sizeOf(window);
        const bool naturalFits = frame.cx - client.right + natural <= monitor.rcWork.right - monitor.rcWork.left &&
                                 frame.cy - client.bottom + platform::pixels(w.description.rect.height, dpi / 96.0) <=
                                     monitor.rcWork.bottom - monitor.rcWork.top;
        if (naturalFits) {
            EXPECT_EQ(client.right, natural) << w.description.name << " fits at " << dpi << " dpi and is not shrunk";
        } else {
            EXPECT_LT(client.right, natural) << w.description.name;
            // As large as fits: a few pixels more would not.
            const int spare = std::min(monitor.rcWork.right - monitor.rcWork.left - frame.cx,
                                       monitor.rcWork.bottom - monitor.rcWork.top - frame.cy);
            EXPECT_LE(spare, 12) << w.description.name << " is smaller than it need be";
        }
        std::printf("%s at %d dpi: client %ldx%ld\n", std::string(w.description.name).c_str(), dpi, client.right,
                    client.bottom);
    }
}

// Dragged to a monitor of 144 dpi: the window takes the rectangle Windows
// suggests, with no stop anywhere else on the way, and its controls and
// fonts follow the new scale.
TEST_F(Win32Layout, OnADpiChangeTheWindowTakesExactlyTheSuggestedRectangle) {
    HWND window = mainWindow();
    const SIZE before = sizeOf(window);
    const RECT suggested{400, 30, 400 + MulDiv(before.cx, 144, 96), 30 + MulDiv(before.cy, 144, 96)};
    MoveLog log(window);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    RECT now;
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    ASSERT_FALSE(log.moves.empty());
    for (const POINT& p : log.moves) {
        EXPECT_EQ(p.x, suggested.left) << "moved on the way";
        EXPECT_EQ(p.y, suggested.top) << "moved on the way";
    }
    const SIZE draw = sizeOf(control(forms::role::kDraw));
    EXPECT_EQ(draw.cx, platform::pixels(2295, 1.5));
    EXPECT_EQ(draw.cy, platform::pixels(855, 1.5));
    EXPECT_EQ(fontHeight(control(forms::role::kDraw)), -44) << "21.75 pt at 144 dpi";
    EXPECT_EQ(fontHeight(control(forms::role::kShownName)), -144) << "72 pt at 144 dpi";
}

}  // namespace
}  // namespace win32test
