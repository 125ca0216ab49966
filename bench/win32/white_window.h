#pragma once
// The window procedure of the bare windows the Windows program is measured
// against: white behind every control and push buttons painted white, as
// the program's windows are (by the program's own painting of them), and
// the program's end with its window.

#include "platform/win32/white_button.h"

#include <windows.h>

inline LRESULT CALLBACK whiteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case WM_NOTIFY:
            // The floors' only custom-drawn controls are their push buttons.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
                const auto& draw = *reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
                const auto font = reinterpret_cast<HFONT>(SendMessageW(draw.hdr.hwndFrom, WM_GETFONT, 0, 0));
                return platform::win32::paintWhiteButton(draw, font);
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
