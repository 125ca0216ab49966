#pragma once
// The look of the program's push buttons on Win32: a white face in a grey
// edge (blue-grey while pressed), the caption in the button's font, and the
// focus rectangle. The one place of their colours and painting; the
// benchmarks' bare windows paint their buttons with it too.
//
// Push buttons ignore the parent's colours and take the theme's face, grey
// on most systems, so the window paints them itself when the button would
// erase, in its custom draw (common controls 6). The button keeps all its
// behaviour (each click a BN_CLICKED, the keyboard, the focus); only its
// look is the window's.

#include <windows.h>

#include <commctrl.h>

namespace platform::win32 {

// Paints the button of this custom draw in `font`, at its erase, and tells
// the button to draw nothing itself; at every other stage, leaves the
// button to draw as it does.
inline LRESULT paintWhiteButton(const NMCUSTOMDRAW& draw, HFONT font) {
    if (draw.dwDrawStage != CDDS_PREERASE) return CDRF_DODEFAULT;
    HDC dc = draw.hdc;
    const bool pressed = draw.uItemState & CDIS_SELECTED;
    const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    RECT r = draw.rc;
    SetDCBrushColor(dc, pressed ? RGB(0, 84, 153) : RGB(112, 112, 112));  // the edge
    FillRect(dc, &r, brush);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    SetDCBrushColor(dc, pressed ? RGB(204, 228, 247) : RGB(255, 255, 255));  // the face
    FillRect(dc, &r, brush);

    wchar_t caption[32];
    const int length = GetWindowTextW(draw.hdr.hwndFrom, caption, 32);
    RECT text = r;
    if (pressed) text = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);

    const auto cues = SendMessageW(draw.hdr.hwndFrom, WM_QUERYUISTATE, 0, 0);
    if ((draw.uItemState & CDIS_FOCUS) && !(cues & UISF_HIDEFOCUS)) {
        r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        DrawFocusRect(dc, &r);
    }
    return CDRF_SKIPDEFAULT;
}

}  // namespace platform::win32
