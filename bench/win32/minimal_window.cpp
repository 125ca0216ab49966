// The floor the Windows program is measured against: a bare Win32 window of
// the main window's size (665x456 at 96 dpi) with one 72 pt Chinese label,
// built and linked as the program is. With the argument "roll" it changes
// the label's text every 10 ms, as a rolling draw does; with "roll-button"
// it also has a button where the program's 开始/停止 is, in its font and
// painted white as the program paints its buttons, for the pointer to rest
// on while names roll.
//
// With "fair" it is the fair floor of the rolling draw: the least window
// that shows what the program shows while names roll. Its timer ticks every
// 10 ms as the program's does, and every third tick sets the label's text,
// which repaints the label's own rectangle: about 30 names a second, the
// pace the program paints the shown name at (platform/paint_pace.h). The
// names are the class's, each picked at random, as the program shows them:
// the glyphs of 99 characters, each drawn by the font engine the first time
// it shows, where four names need a dozen. It has the white 停止 button,
// for the pointer to rest on or not, and starts rolling when it is clicked,
// as the program starts when its 开始 is: measured as long after rolling
// began as the program, it has had as long to draw those glyphs. With
// "fair-four" it is the same window rolling through the four names of the
// others.

#include "bench/win32/white_window.h"
#include "core/roster.h"

#include <cstdlib>

namespace {

constexpr const wchar_t* kNames[] = {L"王子涵", L"李欣怡", L"吴  迪", L"张浩然"};
wchar_t classNames[core::kRosterSize][16];  // the class's, in "fair"
bool randomClassName = false;
HWND label = nullptr;
unsigned next = 0;
unsigned ticksPerName = 1;  // 3 in the fair floors
unsigned tick = 0;
bool startOnClick = false;  // the fair floors: the timer starts at the button's click

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (++tick % ticksPerName == 0)
            SetWindowTextW(label, randomClassName ? classNames[std::rand() % core::kRosterSize] : kNames[next++ % 4]);
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && startOnClick) {
        startOnClick = false;
        SetTimer(hwnd, 1, 10, nullptr);
        return 0;
    }
    return whiteWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"MinimalWindow";
    RegisterClassExW(&wc);

    RECT frame{0, 0, 665, 456};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"最小窗口", WS_OVERLAPPEDWINDOW, 162, 130, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    label = CreateWindowExW(0, L"STATIC", L"王子涵", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 72, 136, 321,
                            153, window, nullptr, instance, nullptr);
    HFONT font = CreateFontW(-96, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"等线");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HFONT buttonFont = nullptr;
    const auto mode = [&](const wchar_t* name) { return arguments && lstrcmpW(arguments, name) == 0; };
    randomClassName = mode(L"fair");
    const bool fair = randomClassName || mode(L"fair-four");
    const bool button = fair || mode(L"roll-button");
    if (fair) {
        ticksPerName = 3;
        startOnClick = true;
    }
    for (int k = 0; randomClassName && k < core::kRosterSize; ++k) {
        const std::string_view name = core::kRoster[static_cast<std::size_t>(k)];
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), classNames[k], 15);
    }
    std::srand(GetTickCount());
    if (button) {
        HWND stop = CreateWindowExW(0, L"BUTTON", L"停止", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 56, 352,
                                    153, 57, window, nullptr, instance, nullptr);
        buttonFont = CreateFontW(-29, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        SendMessageW(stop, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    if (!fair && (button || mode(L"roll"))) SetTimer(window, 1, 10, nullptr);  // the fair floors: at the click

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    if (buttonFont) DeleteObject(buttonFont);
    return 0;
}
