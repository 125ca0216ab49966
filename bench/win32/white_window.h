#pragma once
// The window procedure of the bare windows the Windows program is measured
// against: white behind every control and push buttons painted white, as
// the program's windows are, and the program's end with its window.

#include <windows.h>

#include <commctrl.h>

// A push button's face as the program paints it, at the erase of its
// custom draw: a white face in a grey edge (blue-grey while pressed), the
// caption in the button's font, and the focus rectangle.
inline LRESULT paintWhiteButton(const NMCUSTOMDRAW& draw) {
    if (draw.dwDrawStage != CDDS_PREERASE) return CDRF_DODEFAULT;
    HDC dc = draw.hdc;
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    RECT r = draw.rc;
    SetDCBrushColor(dc, pressed ? RGB(0, 84, 153) : RGB(112, 112, 112));
    FillRect(dc, &r, brush);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    SetDCBrushColor(dc, pressed ? RGB(204, 228, 247) : RGB(255, 255, 255));
    FillRect(dc, &r, brush);
    wchar_t caption[32];
    const int length = GetWindowTextW(draw.hdr.hwndFrom, caption, 32);
    RECT text = r;
    if (pressed) text = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(draw.hdr.hwndFrom, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    if ((draw.uItemState & CDIS_FOCUS) && !(SendMessageW(draw.hdr.hwndFrom, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        DrawFocusRect(dc, &r);
    }
    return CDRF_SKIPDEFAULT;
}

inline LRESULT CALLBACK whiteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case WM_NOTIFY:
            // The floors' only custom-drawn controls are their push buttons.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW)
                return paintWhiteButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
