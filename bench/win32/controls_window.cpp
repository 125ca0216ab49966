// The cost of the program's windows' controls alone: a bare Win32 window of
// the main window's size with every control of the main window's layout, in
// its place, font and size at 96 dpi, its push buttons painted white as the
// program paints them, and the settings window made hidden beside it, as
// the program must make it at start; nothing else. Plain controls with
// their texts (the shown name too), one font a size in the face the program
// ends up with where Windows' Chinese faces are missing, no face lookups, no
// wiring. What the program takes beyond this is its own.

#include "bench/win32/white_window.h"
#include "forms/layout.h"
#include "platform/win32/text.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using platform::ControlKind;
using platform::win32::wide;

int scaled(int twips) { return MulDiv(twips, 96, 1440); }

#ifdef QINGHE_FLOOR_FINDS_FACES
int CALLBACK noteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) {
    *reinterpret_cast<bool*>(flag) = true;
    return 0;
}

// The first family of the list the system has, as the program must find it
// on a Windows whose faces it does not know: one lookup a family, once.
std::wstring familyOf(const platform::Font& font) {
    static std::vector<std::pair<std::wstring, bool>> known;
    for (const auto family : font.families) {
        const std::wstring name = wide(family);
        auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == name; });
        if (it == known.end()) {
            LOGFONTW query{};
            query.lfCharSet = DEFAULT_CHARSET;
            wcsncpy(query.lfFaceName, name.c_str(), LF_FACESIZE - 1);
            bool found = false;
            HDC dc = GetDC(nullptr);
            EnumFontFamiliesExW(dc, &query, noteFontFound, reinterpret_cast<LPARAM>(&found), 0);
            ReleaseDC(nullptr, dc);
            it = known.insert(known.end(), {name, found});
        }
        if (it->second) return name;
    }
    return wide(font.families.back());
}
#else
// The face the program ends up with under Wine, taken outright.
std::wstring familyOf(const platform::Font& font) { return wide(font.families.back()); }
#endif

// One font for each size and underline.
HFONT fontFor(const platform::Font& font, std::vector<std::pair<int, HFONT>>& made) {
    const int key = static_cast<int>(std::lround(font.points * 4)) * 2 + (font.underline ? 1 : 0);
    for (const auto& [k, f] : made)
        if (k == key) return f;
    const int height = -static_cast<int>(std::lround(font.points * 96 / 72.0));
    HFONT f = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, font.underline, FALSE, static_cast<DWORD>(font.charset),
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          familyOf(font).c_str());
    made.emplace_back(key, f);
    return f;
}

// A window of this description with its controls, hidden.
HWND build(const platform::Window& description, const wchar_t* title, HINSTANCE instance,
           std::vector<std::pair<int, HFONT>>& fonts) {
    RECT frame{0, 0, scaled(description.rect.width), scaled(description.rect.height)};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExW(0, L"ControlsWindow", title, WS_OVERLAPPEDWINDOW, scaled(description.rect.left),
                                  scaled(description.rect.top), frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    for (const platform::Control& c : description.controls) {
        const wchar_t* cls = nullptr;
        DWORD style = 0, exStyle = 0;
        switch (c.kind) {
            case ControlKind::Label:
                cls = L"STATIC";
                style = SS_NOTIFY | (c.align == platform::Align::Center ? SS_CENTER | SS_CENTERIMAGE : 0);
                break;
            case ControlKind::Button:
                cls = L"BUTTON";
                style = WS_TABSTOP | BS_PUSHBUTTON;
                break;
            case ControlKind::TextBox:
                cls = L"EDIT";
                style = WS_TABSTOP | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case ControlKind::ListBox:
                cls = L"LISTBOX";
                style = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case ControlKind::Timer:
                continue;
        }
        // The shown name as a drawn name looks, not the empty stored text.
        const bool shownName = &description == &forms::mainWindow() && c.name == forms::role::kShownName;
        const std::wstring text = shownName ? std::wstring(L"王子涵") : wide(c.text);
        HWND h = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, scaled(c.rect.left),
                                 scaled(c.rect.top), scaled(c.rect.width), scaled(c.rect.height), window, nullptr,
                                 instance, nullptr);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(c.font, fonts)), FALSE);
    }
    return window;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = whiteWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"ControlsWindow";
    RegisterClassExW(&wc);

    std::vector<std::pair<int, HFONT>> fonts;
    HWND window = build(forms::mainWindow(), L"控件窗口", instance, fonts);
    build(forms::settingsWindow(), L"设置窗口", instance, fonts);  // hidden, as the program's is at start
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    for (const auto& [key, font] : fonts) DeleteObject(font);
    return 0;
}
