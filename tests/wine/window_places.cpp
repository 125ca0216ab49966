// window_places [--changed] TITLE: where the windows of the program whose
// main window has that title are, as Windows itself has them: the screen's
// size, then each of the program's top-level windows (the hidden settings
// window too), its frame and client area, and every control of it that does
// not lie wholly within the screen. Exits 0 when every window and every
// control lies within it, 1 otherwise.
//
// With --changed, first tells every top-level window that the screen's
// resolution and work area changed, as Windows does after a change of
// resolution (WM_DISPLAYCHANGE, then WM_SETTINGCHANGE with SPI_SETWORKAREA,
// each broadcast, which reaches hidden windows too). Wine 8 sends neither
// when the X screen is resized by another program, though it sees the new
// size.
//
//   screen 1024x768
//   window 青禾抽签 V2.1 shown frame 9,0 1006x714 client 998x684
//   outside 速度 EDIT 1030,80 1120,110

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

RECT screen;
bool allInside = true;

std::string utf8(const wchar_t* text) {
    char out[512];
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return n > 0 ? std::string(out) : std::string();
}

bool inside(const RECT& r) {
    return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
}

BOOL CALLBACK checkControl(HWND control, LPARAM) {
    RECT r;
    GetWindowRect(control, &r);
    // (The hidden labels that name the list and the speed box for screen
    // readers take no room.)
    if (r.right <= r.left || r.bottom <= r.top || inside(r)) return TRUE;
    wchar_t text[128] = {}, cls[32] = {};
    GetWindowTextW(control, text, 128);
    GetClassNameW(control, cls, 32);
    std::printf("outside %s %s %ld,%ld %ld,%ld\n", utf8(text).c_str(), utf8(cls).c_str(), r.left, r.top, r.right,
                r.bottom);
    allInside = false;
    return TRUE;
}

BOOL CALLBACK checkWindow(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    if (owner != static_cast<DWORD>(process) || lstrcmpW(cls, L"QingheForm") != 0) return TRUE;
    wchar_t title[128] = {};
    GetWindowTextW(window, title, 128);
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    std::printf("window %s %s frame %ld,%ld %ldx%ld client %ldx%ld\n", utf8(title).c_str(),
                IsWindowVisible(window) ? "shown" : "hidden", frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, client.right, client.bottom);
    if (!inside(frame)) {
        std::printf("outside the window itself\n");
        allInside = false;
    }
    EnumChildWindows(window, checkControl, 0);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool changed = argc == 3 && lstrcmpW(argv[1], L"--changed") == 0;
    if (argc != 2 && !changed) {
        std::fprintf(stderr, "usage: window_places [--changed] TITLE\n");
        return 2;
    }
    if (changed) {
        const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        HDC dc = GetDC(nullptr);
        const auto bits = static_cast<WPARAM>(GetDeviceCaps(dc, BITSPIXEL));
        ReleaseDC(nullptr, dc);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, bits, size, SMTO_ABORTIFHUNG, 5000, &answer);
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    }
    HWND main = FindWindowW(L"QingheForm", argv[argc - 1]);
    if (!main) {
        std::fprintf(stderr, "window_places: no window with that title\n");
        return 1;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
    screen = monitor.rcMonitor;
    std::printf("screen %ldx%ld\n", screen.right - screen.left, screen.bottom - screen.top);
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    EnumWindows(checkWindow, static_cast<LPARAM>(process));
    return allInside ? 0 : 1;
}
