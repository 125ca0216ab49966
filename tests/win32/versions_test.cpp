// What the program does on the Windows it meets in classrooms but Wine does
// not stand in for: a Windows 10 1607 that is per-monitor aware only in the
// first version, a Windows 8.1 without GetDpiForWindow, an ANSI code page
// that is UTF-8, a scale that changes while the settings window is hidden,
// a DPI change while the main window is minimised or maximised. The calls
// the program looks up at run time are answered here through its import
// of GetProcAddress; the ones it imports, through their own imports.

#include "tests/win32/program.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace win32test {
namespace {

using platform::win32::Win32Form;

// GetProcAddress while a test stands in for some functions: a name of
// `answers` gets its replacement, or nothing (as on a Windows without it)
// where that is null.
decltype(&GetProcAddress) realGetProcAddress = nullptr;
std::map<std::string, void*>* lookupAnswers = nullptr;

FARPROC WINAPI answeringGetProcAddress(HMODULE module, LPCSTR name) {
    if (!IS_INTRESOURCE(name) && lookupAnswers) {
        if (const auto it = lookupAnswers->find(name); it != lookupAnswers->end()) {
            if (!it->second) SetLastError(ERROR_PROC_NOT_FOUND);
            return reinterpret_cast<FARPROC>(it->second);
        }
    }
    return realGetProcAddress(module, name);
}

class RunTimeLookups {
public:
    explicit RunTimeLookups(std::map<std::string, void*> answers) : answers_(std::move(answers)) {
        lookupAnswers = &answers_;
        realGetProcAddress = reinterpret_cast<decltype(&GetProcAddress)>(
            replaceImport("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&answeringGetProcAddress)));
    }
    ~RunTimeLookups() {
        if (realGetProcAddress)
            replaceImport("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(realGetProcAddress));
        lookupAnswers = nullptr;
    }
    RunTimeLookups(const RunTimeLookups&) = delete;
    RunTimeLookups& operator=(const RunTimeLookups&) = delete;
    bool ready() const { return realGetProcAddress != nullptr; }

private:
    std::map<std::string, void*> answers_;
};

// The real function of user32, whatever the test answers for it.
template <typename Fn>
Fn realUser32(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(realGetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int fontHeight(HWND h) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

// Every control of the form in its size and font at `dpi`.
void expectLaidOutAt(Win32Form& form, const platform::Window& description, UINT dpi, const std::string& when) {
    const double scale = dpi / 96.0;
    for (const platform::Control& c : description.controls) {
        if (c.kind == platform::ControlKind::Timer) continue;
        RECT r;
        GetWindowRect(form.controlWindow(c.name), &r);
        EXPECT_EQ(r.right - r.left, platform::pixels(c.rect.width, scale)) << when << ": " << c.name;
        EXPECT_EQ(r.bottom - r.top, platform::pixels(c.rect.height, scale)) << when << ": " << c.name;
        EXPECT_EQ(-fontHeight(form.controlWindow(c.name)), platform::pixelsForPoints(c.font.points, scale))
            << when << ": " << c.name;
    }
}

// --- The frame: which of the two calls measures it --------------------------

// What the thread's awareness context is, as Windows hands it out: a handle
// of its own, which only AreDpiAwarenessContextsEqual says is the same as
// the pseudo-handle a program names.
const auto kV2Handle = reinterpret_cast<DPI_AWARENESS_CONTEXT>(0x22);
const auto kV1Handle = reinterpret_cast<DPI_AWARENESS_CONTEXT>(0x12);
DPI_AWARENESS_CONTEXT threadContext = nullptr;

DPI_AWARENESS_CONTEXT WINAPI fakeThreadContext() { return threadContext; }
BOOL WINAPI fakeSameContext(DPI_AWARENESS_CONTEXT a, DPI_AWARENESS_CONTEXT b) {
    const auto canonical = [](DPI_AWARENESS_CONTEXT c) {
        if (c == kV2Handle) return DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
        if (c == kV1Handle) return DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE;
        return c;
    };
    return canonical(a) == canonical(b);
}

struct FrameCalls {
    int plain = 0;             // AdjustWindowRectEx
    std::vector<UINT> forDpi;  // AdjustWindowRectExForDpi, with the DPI it was given
} frameCalls;
decltype(&AdjustWindowRectEx) realAdjust = nullptr;
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
AdjustForDpiFn realAdjustForDpi = nullptr;

BOOL WINAPI recordingAdjust(LPRECT r, DWORD style, BOOL menu, DWORD exStyle) {
    ++frameCalls.plain;
    return realAdjust(r, style, menu, exStyle);
}
BOOL WINAPI recordingAdjustForDpi(LPRECT r, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) {
    frameCalls.forDpi.push_back(dpi);
    return realAdjustForDpi ? realAdjustForDpi(r, style, menu, exStyle, dpi) : realAdjust(r, style, menu, exStyle);
}

// Windows 10 from 1703 draws a per-monitor-v2 window's frame at its
// monitor's DPI; 1607, where the program is per-monitor aware in the first
// version, and Windows 8.1, which has no awareness contexts, draw it at the
// system's. A frame measured the other way leaves the client area too small
// on a monitor of another scale, and the right column of buttons cut off.
TEST(Win32Frame, TheFrameIsMeasuredAtTheMonitorsDpiOnlyWhenThreadIsPerMonitorV2) {
    const auto toolkit = platform::win32::makeToolkit();
    struct Case {
        const char* windows;
        DPI_AWARENESS_CONTEXT context;  // null: no awareness contexts at all
        bool atMonitorDpi;
    };
    for (const Case& c :
         {Case{"10 1703", kV2Handle, true}, Case{"10 1607", kV1Handle, false}, Case{"8.1", nullptr, false}}) {
        threadContext = c.context;
        frameCalls = {};
        std::map<std::string, void*> answers;
        answers["GetThreadDpiAwarenessContext"] = c.context ? reinterpret_cast<void*>(&fakeThreadContext) : nullptr;
        answers["AreDpiAwarenessContextsEqual"] = c.context ? reinterpret_cast<void*>(&fakeSameContext) : nullptr;
        answers["AdjustWindowRectExForDpi"] = c.context ? reinterpret_cast<void*>(&recordingAdjustForDpi) : nullptr;
        RunTimeLookups lookups(std::move(answers));
        ASSERT_TRUE(lookups.ready());
        realAdjustForDpi = realUser32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
        realAdjust = reinterpret_cast<decltype(&AdjustWindowRectEx)>(
            replaceImport("user32.dll", "AdjustWindowRectEx", reinterpret_cast<void*>(&recordingAdjust)));
        ASSERT_NE(realAdjust, nullptr);
        {
            Win32Form form(forms::settingsWindow());
            HWND window = reinterpret_cast<HWND>(form.nativeHandle());
            const UINT dpi = realUser32<UINT(WINAPI*)(HWND)>("GetDpiForWindow")(window);
            if (c.atMonitorDpi) {
                EXPECT_EQ(frameCalls.plain, 0) << "Windows " << c.windows;
                ASSERT_FALSE(frameCalls.forDpi.empty()) << "Windows " << c.windows;
                for (const UINT d : frameCalls.forDpi) EXPECT_EQ(d, dpi) << "Windows " << c.windows;
            } else {
                EXPECT_TRUE(frameCalls.forDpi.empty()) << "Windows " << c.windows;
                EXPECT_GT(frameCalls.plain, 0) << "Windows " << c.windows;
            }
        }
        replaceImport("user32.dll", "AdjustWindowRectEx", reinterpret_cast<void*>(realAdjust));
    }
}

// --- The monitor's DPI without GetDpiForWindow ------------------------------

// GetDpiForMonitor as Windows 8.1 answers it, each kind of DPI its own
// value: the effective DPI (the scale the user chose) is 144 here, the
// angular and the raw (the panel's true density) others.
struct MonitorQuery {
    HMONITOR monitor;
    int kind;
};
std::vector<MonitorQuery> monitorQueries;
HRESULT WINAPI fakeDpiForMonitor(HMONITOR monitor, int kind, UINT* x, UINT* y) {
    monitorQueries.push_back({monitor, kind});
    constexpr UINT kByKind[] = {144, 110, 157};  // MDT_EFFECTIVE_DPI, MDT_ANGULAR_DPI, MDT_RAW_DPI
    if (kind < 0 || kind > 2) return E_INVALIDARG;
    *x = *y = kByKind[kind];
    return S_OK;
}

// On Windows 8.1 and 10 before 1607 the window's scale is its monitor's
// effective DPI, which follows the scale chosen in the display settings.
TEST(Win32MonitorDpi, WithoutGetDpiForWindowTheMonitorsEffectiveDpiIsAskedForAndLaidOutAt) {
    const auto toolkit = platform::win32::makeToolkit();
    ASSERT_NE(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr)
        << "no shcore.dll to take the call";
    monitorQueries.clear();
    RunTimeLookups lookups(
        {{"GetDpiForWindow", nullptr}, {"GetDpiForMonitor", reinterpret_cast<void*>(&fakeDpiForMonitor)}});
    ASSERT_TRUE(lookups.ready());
    Win32Form form(forms::settingsWindow());
    HWND window = reinterpret_cast<HWND>(form.nativeHandle());
    ASSERT_FALSE(monitorQueries.empty());
    for (const MonitorQuery& q : monitorQueries) {
        EXPECT_EQ(q.kind, 0) << "MDT_EFFECTIVE_DPI";
        EXPECT_EQ(q.monitor, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    }
    expectLaidOutAt(form, forms::settingsWindow(), 144, "at the effective DPI");
}

// --- The settings window's scale --------------------------------------------

UINT programDpi = 96;
UINT WINAPI fakeDpiForWindow(HWND) { return programDpi; }

using Win32HiddenWindow = Program;

// Made hidden at start, at the scale of then; the scale changes (a
// projector plugged into a 150% laptop) before 设置 is pressed: the window
// opens laid out at the new one.
TEST_F(Win32HiddenWindow, TheSettingsWindowOpensLaidOutAtTheScaleOfNow) {
    ASSERT_NE(app->settingsForm(), nullptr);
    HWND window = reinterpret_cast<HWND>(settings().nativeHandle());
    ASSERT_FALSE(IsWindowVisible(window));
    HDC screen = GetDC(nullptr);
    const UINT startDpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    expectLaidOutAt(settings(), forms::settingsWindow(), startDpi, "at start");

    programDpi = startDpi * 3 / 2;
    RunTimeLookups lookups({{"GetDpiForWindow", reinterpret_cast<void*>(&fakeDpiForWindow)}});
    ASSERT_TRUE(lookups.ready());
    press(forms::role::kOpenSettings);
    pump(50);
    ASSERT_TRUE(IsWindowVisible(window));
    expectLaidOutAt(settings(), forms::settingsWindow(), programDpi, "opened after the change");
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, platform::pixels(forms::settingsWindow().rect.width, programDpi / 96.0));
    EXPECT_EQ(client.bottom, platform::pixels(forms::settingsWindow().rect.height, programDpi / 96.0));
}

// --- A DPI change while minimised or maximised ------------------------------

using Win32WindowState = Program;

// Minimised (the scale changed in the display settings meanwhile): it
// stays minimised, its controls follow the new scale, and it comes back at
// the size of the new layout.
TEST_F(Win32WindowState, ADpiChangeWhileMinimisedLaysOutTheControlsAndTheWindowComesBackAtTheirSize) {
    HWND window = mainWindow();
    ShowWindow(window, SW_MINIMIZE);
    pump(50);
    ASSERT_TRUE(IsIconic(window));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    const RECT& was = placement.rcNormalPosition;
    const RECT suggested{was.left, was.top, was.left + MulDiv(was.right - was.left, 144, 96),
                         was.top + MulDiv(was.bottom - was.top, 144, 96)};
    RECT minimised;
    GetWindowRect(window, &minimised);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pump(50);
    EXPECT_TRUE(IsIconic(window)) << "no longer minimised";
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &minimised)) << "the minimised window moved";
    expectLaidOutAt(main(), forms::mainWindow(), 144, "minimised");

    ShowWindow(window, SW_RESTORE);
    pump(50);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, platform::pixels(forms::mainWindow().rect.width, 1.5)) << "restored";
    EXPECT_EQ(client.bottom, platform::pixels(forms::mainWindow().rect.height, 1.5)) << "restored";
}

// Maximised, moved to a monitor of 192 dpi on which the window would not
// fit at its full scale: it stays maximised in the rectangle suggested,
// with every control inside it; restored, it has the size of its new
// layout, and lies in the work area.
TEST_F(Win32WindowState, ADpiChangeWhileMaximisedTakesTheSuggestedRectangle) {
    HWND window = mainWindow();
    ShowWindow(window, SW_MAXIMIZE);
    pump(50);
    ASSERT_TRUE(IsZoomed(window));
    RECT suggested;
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    pump(50);
    EXPECT_TRUE(IsZoomed(window));
    RECT now, client;
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested))
        << "now " << now.left << "," << now.top << " " << now.right << "," << now.bottom;
    GetClientRect(window, &client);
    for (const platform::Control& c : forms::mainWindow().controls) {
        if (c.kind == platform::ControlKind::Timer) continue;
        RECT r;
        GetWindowRect(control(c.name), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_LE(r.right, client.right) << c.name;
        EXPECT_LE(r.bottom, client.bottom) << c.name;
    }

    ShowWindow(window, SW_RESTORE);
    pump(50);
    ASSERT_FALSE(IsZoomed(window));
    RECT draw;
    GetWindowRect(control(forms::role::kDraw), &draw);
    double scale = 0;
    for (const platform::Control& c : forms::mainWindow().controls)
        if (c.name == forms::role::kDraw) scale = (draw.right - draw.left) * 15.0 / c.rect.width;
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, forms::mainWindow().rect.width / 15.0 * scale, 2.0) << "restored";
    EXPECT_NEAR(client.bottom, forms::mainWindow().rect.height / 15.0 * scale, 2.0) << "restored";
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    GetWindowRect(window, &now);
    EXPECT_GE(now.left, monitor.rcWork.left) << "restored";
    EXPECT_GE(now.top, monitor.rcWork.top) << "restored";
    EXPECT_LE(now.right, monitor.rcWork.right) << "restored";
    EXPECT_LE(now.bottom, monitor.rcWork.bottom) << "restored";
}

// --- Colours ----------------------------------------------------------------

using Win32Colours = Program;

// The common controls take a change of the system's colours only from
// their parent.
TEST_F(Win32Colours, AColourChangeGoesOnToEveryControl) {
    std::vector<HWND> told;
    SentMessages seen([&](const CWPSTRUCT& m) {
        if (m.message == WM_SYSCOLORCHANGE) told.push_back(m.hwnd);
    });
    SendMessageW(mainWindow(), WM_SYSCOLORCHANGE, 0, 0);
    for (const platform::Control& c : forms::mainWindow().controls) {
        if (c.kind == platform::ControlKind::Timer) continue;
        EXPECT_TRUE(std::find(told.begin(), told.end(), control(c.name)) != told.end()) << c.name << " was not told";
    }
}

// --- A UTF-8 ANSI code page -------------------------------------------------

UINT WINAPI utf8Acp() { return CP_UTF8; }

// WideCharToMultiByte as Microsoft documents it for UTF-8, where Wine is
// kinder: no flags but WC_ERR_INVALID_CHARS (ERROR_INVALID_FLAGS), and no
// used-default flag to set (ERROR_INVALID_PARAMETER).
decltype(&WideCharToMultiByte) realToMultiByte = nullptr;
int WINAPI documentedToMultiByte(UINT page, DWORD flags, LPCWCH in, int inLength, LPSTR out, int outLength,
                                 LPCCH defaultChar, LPBOOL usedDefault) {
    if (page == CP_UTF8 && (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (page == CP_UTF8 && (defaultChar || usedDefault)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return realToMultiByte(page, flags, in, inLength, out, outLength, defaultChar, usedDefault);
}

using Win32Utf8CodePage = Program;

// Windows 10's "使用 Unicode UTF-8 提供全球语言支持": the ANSI code page is
// UTF-8, which WideCharToMultiByte takes with neither the no-best-fit flag
// nor a used-default flag (Wine takes both). The list is written in it,
// byte for byte.
TEST_F(Win32Utf8CodePage, TheListIsExportedInUtf8) {
    press(forms::role::kDraw);
    press(forms::role::kAddShownName);
    const std::vector<std::string> list = winners();
    ASSERT_EQ(list.size(), 1u);
    const auto realAcp = replaceImport("kernel32.dll", "GetACP", reinterpret_cast<void*>(&utf8Acp));
    ASSERT_NE(realAcp, nullptr);
    realToMultiByte = reinterpret_cast<decltype(&WideCharToMultiByte)>(
        replaceImport("kernel32.dll", "WideCharToMultiByte", reinterpret_cast<void*>(&documentedToMultiByte)));
    ASSERT_NE(realToMultiByte, nullptr);
    const std::vector<Box> boxes = answeringBoxes([&] { press(forms::role::kExport); });
    replaceImport("kernel32.dll", "WideCharToMultiByte", reinterpret_cast<void*>(realToMultiByte));
    replaceImport("kernel32.dll", "GetACP", realAcp);
    ASSERT_EQ(boxes.size(), 1u);
    std::printf("the box after the export: %s\n", boxes[0].text.c_str());
    EXPECT_EQ(readFile(listFile()), list[0] + "\r\n");
}

}  // namespace
}  // namespace win32test

namespace win32test {
namespace {

// --- The work area changing under the windows -------------------------------

// GetMonitorInfoW with the work area a test gives, as when the taskbar is
// moved to another edge or made larger.
decltype(&GetMonitorInfoW) realMonitorInfo = nullptr;
RECT givenWork{};
BOOL WINAPI givenWorkAreaInfo(HMONITOR monitor, LPMONITORINFO info) {
    if (!realMonitorInfo(monitor, info)) return FALSE;
    info->rcWork = givenWork;
    return TRUE;
}

using Win32WorkArea = Program;

// Each window, the hidden settings window too, lies wholly in the work
// area after each change: moved just enough where it still fits at its
// scale, laid out smaller where it does not, and at its full scale again
// once the work area has grown back.
TEST_F(Win32WorkArea, EachWindowFollowsTheWorkAreaAndComesBackToItsFullLayout) {
    HWND windows[] = {mainWindow(), reinterpret_cast<HWND>(settings().nativeHandle())};
    const platform::Window* descriptions[] = {&forms::mainWindow(), &forms::settingsWindow()};
    RECT fullClient[2];
    for (int i = 0; i < 2; ++i) GetClientRect(windows[i], &fullClient[i]);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(windows[0], MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT screen = monitor.rcMonitor;

    realMonitorInfo = reinterpret_cast<decltype(&GetMonitorInfoW)>(
        replaceImport("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(&givenWorkAreaInfo)));
    ASSERT_NE(realMonitorInfo, nullptr);
    struct Step {
        const char* what;
        RECT work;
        bool full;  // both windows at their full layout
    };
    const Step steps[] = {
        {"a taskbar 500 px wide on the left", {screen.left + 500, screen.top, screen.right, screen.bottom}, true},
        {"a taskbar covering most of the screen", {screen.left, screen.top, screen.right, screen.top + 380}, false},
        {"the taskbar back at the bottom", {screen.left, screen.top, screen.right, screen.bottom - 40}, true},
    };
    for (const Step& step : steps) {
        givenWork = step.work;
        for (HWND w : windows) SendMessageW(w, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        for (int i = 0; i < 2; ++i) {
            const std::string name = std::string(step.what) + ": " + std::string(descriptions[i]->name);
            RECT frame, client;
            GetWindowRect(windows[i], &frame);
            GetClientRect(windows[i], &client);
            EXPECT_GE(frame.left, step.work.left) << name;
            EXPECT_GE(frame.top, step.work.top) << name;
            EXPECT_LE(frame.right, step.work.right) << name;
            EXPECT_LE(frame.bottom, step.work.bottom) << name;
            if (step.full || i == 1) {
                EXPECT_EQ(client.right, fullClient[i].right) << name;
                EXPECT_EQ(client.bottom, fullClient[i].bottom) << name;
            } else {
                EXPECT_LT(client.bottom, fullClient[i].bottom) << name << " is not laid out smaller";
            }
            for (const platform::Control& c : descriptions[i]->controls) {
                if (c.kind == platform::ControlKind::Timer) continue;
                RECT r;
                GetWindowRect(i == 0 ? main().controlWindow(c.name) : settings().controlWindow(c.name), &r);
                MapWindowPoints(nullptr, windows[i], reinterpret_cast<POINT*>(&r), 2);
                EXPECT_LE(r.right, client.right) << name << " " << c.name;
                EXPECT_LE(r.bottom, client.bottom) << name << " " << c.name;
            }
        }
    }
    replaceImport("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(realMonitorInfo));
}

}  // namespace
}  // namespace win32test
