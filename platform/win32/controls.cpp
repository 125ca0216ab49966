#include "platform/win32/controls.h"

#include "platform/form_base.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/text.h"

#include <windowsx.h>

#include <utility>

namespace platform::win32 {
namespace {

constexpr UINT_PTR kPaceTimer = 1;

}  // namespace

Win32Label::Win32Label(HWND h, bool link, bool live)
    : h_(h),
      staticProc_(reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Label::labelProc)))),
      link_(link),
      live_(live),
      pace_(windowText(h)) {
    SetWindowLongPtrW(h_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (link_) annotateLink(h_);
    if (live_) annotateLiveRegion(h_);
}

Win32Label::~Win32Label() {
    if (link_ || live_) clearAnnotations(h_);
    KillTimer(h_, kPaceTimer);
    SetWindowLongPtrW(h_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(h_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(staticProc_));
}

LRESULT CALLBACK Win32Label::labelProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Label*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!self) return DefWindowProcW(h, message, wParam, lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
            self->pressed_ = true;
            SetCapture(h);  // the release comes here, wherever it is
            return 0;
        case WM_LBUTTONDBLCLK:  // the second press of a double click
            self->pressed_ = false;
            SetCapture(h);
            return 0;
        case WM_CAPTURECHANGED:
            self->pressed_ = false;
            break;
        // A link: the space bar opens it, once a press; the focus cue
        // comes and goes with the focus and the window's cues.
        case WM_KEYDOWN:
            if (!self->link_ || wParam != VK_SPACE) break;
            if ((lParam & (1 << 30)) == 0)  // not the key's repeat
                SendMessageW(GetAncestor(h, GA_PARENT), WM_COMMAND,
                             MAKEWPARAM(GetWindowLongPtrW(h, GWLP_ID), STN_CLICKED), reinterpret_cast<LPARAM>(h));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
            if (self->link_) InvalidateRect(h, nullptr, FALSE);
            break;
        case WM_LBUTTONUP: {
            const bool click = std::exchange(self->pressed_, false);
            if (GetCapture() == h) ReleaseCapture();
            RECT area;
            GetClientRect(h, &area);
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            // The form may unload the window: nothing of the label after this.
            if (click && x >= 0 && y >= 0 && x < area.right && y < area.bottom)
                SendMessageW(GetAncestor(h, GA_PARENT), WM_COMMAND,
                             MAKEWPARAM(GetWindowLongPtrW(h, GWLP_ID), STN_CLICKED), reinterpret_cast<LPARAM>(h));
            return 0;
        }
        default:
            break;
    }
    return CallWindowProcW(self->staticProc_, h, message, wParam, lParam);
}

std::string Win32Label::text() const { return windowText(h_); }

void Win32Label::setText(std::string_view text) {
    if (pace_.changed(text, GetTickCount(), PaintPace::period(0))) paintNow();
}

void Win32Label::announce() {
    if (live_ && GetWindowTextLengthW(h_) > 0) announceLiveRegion(h_);
}

void Win32Label::setPaced(bool paced) {
    pace_.setPaced(paced);
    KillTimer(h_, kPaceTimer);
}

// The text set and painted now, not when the queue next comes to WM_PAINT
// after the input waiting in it: a click then reads the name it was aimed
// at. A STATIC given a text repaints itself, at once (as under Wine) or by
// invalidating its rectangle; Microsoft documents neither. Where setting it
// did not paint it, UpdateWindow sends the WM_DRAWITEM at once; where it
// did, that call would only cost a round trip to the wineserver at every
// name (a tenth of the program's CPU while names roll). Where the period's
// timer cannot be had, the pace stops, and the next change paints at once.
void Win32Label::paintNow() {
    painted_ = false;
    SetWindowTextW(h_, wide(pace_.text()).c_str());
    if (!painted_) UpdateWindow(h_);
    if (pace_.timerWanted() && !SetTimer(h_, kPaceTimer, static_cast<UINT>(PaintPace::period(0)), paceTick))
        pace_.setPaced(false);
}

// The period's timer ran out: the held text, if any, is painted. It runs
// once a start.
void CALLBACK Win32Label::paceTick(HWND h, UINT, UINT_PTR, DWORD) {
    KillTimer(h, kPaceTimer);
    auto* self = reinterpret_cast<Win32Label*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (self && self->pace_.timerEnded(GetTickCount(), PaintPace::period(0))) self->paintNow();
}

void Win32Label::paint(const DRAWITEMSTRUCT& item, HFONT font, Align align, bool systemColours) {
    painted_ = true;
    HDC dc = item.hDC;
    const RECT& area = item.rcItem;
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, systemColours ? GetSysColor(COLOR_WINDOW) : RGB(255, 255, 255));
    SetTextColor(dc, systemColours ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
    const std::wstring shown = wideWindowText(item.hwndItem);
    const int length = static_cast<int>(shown.size());
    // Placed as DrawText places a single line: centred on the height, as the
    // CJK faces' line boxes are taller than their glyphs.
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), length, &size);
    const int x = align == Align::Center ? (area.left + area.right - size.cx) / 2 : area.left;
    const int y = area.top + (area.bottom - area.top) / 2 - size.cy / 2;
    ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &area, shown.c_str(), static_cast<UINT>(length), nullptr);
    SelectObject(dc, oldFont);
    const auto cues = SendMessageW(item.hwndItem, WM_QUERYUISTATE, 0, 0);
    if (link_ && GetFocus() == item.hwndItem && !(cues & UISF_HIDEFOCUS)) DrawFocusRect(dc, &area);
}

std::string Win32Button::caption() const { return windowText(h_); }
void Win32Button::setCaption(std::string_view caption) { SetWindowTextW(h_, wide(caption).c_str()); }

std::string Win32TextBox::text() const { return windowText(h_); }

void Win32ListBox::append(std::string_view text) {
    SendMessageW(h_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

void Win32ListBox::removeAt(std::int16_t index) {
    if (index < 0 || index >= count()) return;
    SendMessageW(h_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Win32ListBox::clear() { SendMessageW(h_, LB_RESETCONTENT, 0, 0); }

std::int16_t Win32ListBox::selectedIndex() const {
    const LRESULT i = SendMessageW(h_, LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? std::int16_t{-1} : static_cast<std::int16_t>(i);
}

void Win32ListBox::clearSelection() { SendMessageW(h_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }

std::int16_t Win32ListBox::count() const { return static_cast<std::int16_t>(SendMessageW(h_, LB_GETCOUNT, 0, 0)); }

std::string Win32ListBox::itemAt(std::int16_t index) const {
    const LRESULT length = SendMessageW(h_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(h_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

void Win32Timer::setInterval(std::int32_t milliseconds) {
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    if (on_) SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
}

void Win32Timer::setEnabled(bool enabled) {
    if (enabled && !on_) SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
    if (!enabled && on_) KillTimer(owner_, id_);
    on_ = enabled;
}

}  // namespace platform::win32
