#include "platform/win32/form.h"
#include "platform/placement.h"

#include "platform/win32/text.h"
#include "platform/win32/white_button.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace platform::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"QingheForm";
constexpr int kFirstId = 100;

HBRUSH whiteBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

// In high contrast the teacher has chosen the colours: the windows take the
// system's instead of their own white and black.
bool highContrast() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form) return form->handle(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = formProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = whiteBrush();
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    registered = true;
}

// A function of user32 that only newer Windows have, looked up when it is
// called (a few times a layout): null where this Windows has none.
template <typename Fn>
Fn user32(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// GetDpiForMonitor of Windows 8.1 and later, from the system folder's
// shcore.dll, loaded once; null before 8.1, which has no such DLL.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorFn getDpiForMonitor() {
    static const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
}

// The window's DPI: per window on Windows 10 1607 and later, that of its
// monitor (the effective DPI, which follows the scale the user chose) on
// Windows 8.1 and 10 before 1607, the screen's before that.
UINT dpiOf(HWND hwnd) {
    if (const auto getDpiForWindow = user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow")) {
        if (const UINT dpi = getDpiForWindow(hwnd)) return dpi;
    }
    const GetDpiForMonitorFn forMonitor = getDpiForMonitor();
    UINT dpiX = 0, dpiY = 0;
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    if (forMonitor &&
        SUCCEEDED(forMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &dpiX, &dpiY)) &&
        dpiY > 0)
        return dpiY;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96u;
}

int scaled(int twips, UINT dpi) { return pixels(twips, dpi / 96.0); }

Rect workAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT& r = info.rcWork;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool fits(const RECT& frame, const Rect& work) {
    return frame.right - frame.left <= work.width && frame.bottom - frame.top <= work.height;
}

int CALLBACK noteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) {
    *reinterpret_cast<bool*>(flag) = true;
    return 0;
}

bool fontExists(const std::wstring& family) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(query.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &query, noteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// The first family of the list this system has; the last one otherwise,
// which leaves the choice to Windows' font mapper and the GB2312 charset.
std::wstring pickFamily(const Font& font) {
    static std::vector<std::pair<std::wstring, bool>> known;  // a handful of families
    for (const auto family : font.families) {
        const std::wstring name = wide(family);
        auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == name; });
        if (it == known.end()) it = known.insert(known.end(), {name, fontExists(name)});
        if (it->second) return name;
    }
    return font.families.empty() ? std::wstring(L"SimSun") : wide(font.families.back());
}

// At the system's own quality, so that its ClearType setting holds: forced
// ClearType fringes on projectors and over remote desktop.
HFONT makeFont(const Font& font, UINT dpi) {
    const int height = -pixelsForPoints(font.points, dpi / 96.0);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, pickFamily(font).c_str());
}

}  // namespace

Win32Form::Win32Form(const Window& description) : FormBase(description) {
    registerClass();
    hwnd_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, wide(description.title).c_str(), WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // Controls are created in tab order, which is the order Tab moves in;
    // a control's id is its place in it.
    int id = kFirstId;
    for (const Control* c : inTabOrder()) create(*c, id++);
    placeAtStoredPlace();
}

void Win32Form::create(const Control& c, int id) {
    const std::wstring text = wide(c.text);
    const HMENU menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    const auto child = [&](const wchar_t* cls, DWORD style, DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_, menuId,
                               GetModuleHandleW(nullptr), nullptr);
    };
    // A control that shows no text of its own (the list, the speed box) is
    // named for screen readers by the static text just before it in the
    // order of the windows, as Active Accessibility finds a control's label:
    // a hidden one with its name, so that neither the drawn name nor
    // another label in the layout is read for it.
    if (!c.accessibleName.empty() && (c.kind == ControlKind::ListBox || c.kind == ControlKind::TextBox))
        CreateWindowExW(0, L"STATIC", wide(c.accessibleName).c_str(), WS_CHILD | SS_LEFT, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), GetModuleHandleW(nullptr), nullptr);
    HWND h = nullptr;
    switch (c.kind) {
        case ControlKind::Label:
            // Drawn by the form (WM_DRAWITEM), so the shown name does not
            // flicker at every tick of the rolling draw.
            h = child(L"STATIC", SS_OWNERDRAW | SS_NOTIFY | (c.link ? WS_TABSTOP : 0));
            add(c, std::make_unique<Win32Label>(h, c.link, c.live), h);
            break;
        case ControlKind::Button:
            h = child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
            add(c, std::make_unique<Win32Button>(h), h);
            break;
        case ControlKind::TextBox:
            h = child(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
            add(c, std::make_unique<Win32TextBox>(h), h);
            break;
        case ControlKind::ListBox:
            h = child(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE);
            add(c, std::make_unique<Win32ListBox>(h), h);
            break;
        case ControlKind::Timer:
            add(c, std::make_unique<Win32Timer>(hwnd_, static_cast<UINT_PTR>(id)), nullptr);
            break;
    }
}

Win32Form::~Win32Form() {
    std::vector<HFONT> fonts;
    for (const Entry& e : entries())
        if (e.native) fonts.push_back(fontOf(e));
    removeAll();  // stops the timers
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    for (HFONT f : fonts)
        if (f) DeleteObject(f);
}

namespace {

// Whether the thread is per-monitor aware in the second version (Windows 10
// 1703 and later), whose window frames Windows draws at their monitor's
// DPI. Windows 10 1607 knows the functions but not that version: the
// program is per-monitor aware in the first one there, as on Windows 8.1,
// and the frames are drawn at the system's DPI.
bool framesAtMonitorDpi() {
    const auto threadContext = user32<DPI_AWARENESS_CONTEXT(WINAPI*)()>("GetThreadDpiAwarenessContext");
    const auto sameContext =
        user32<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT)>("AreDpiAwarenessContextsEqual");
    return threadContext && sameContext && sameContext(threadContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

}  // namespace

// The window's frame around its client area laid out at `layoutDpi`, the
// frame itself as Windows draws it: at the monitor's DPI where it draws it
// so, at the system's otherwise.
RECT Win32Form::frameFor(UINT layoutDpi) const {
    const Rect& client = description().rect;
    RECT frame{0, 0, scaled(client.width, layoutDpi), scaled(client.height, layoutDpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    const auto adjustForDpi = framesAtMonitorDpi()
                                  ? user32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi")
                                  : nullptr;
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, exStyle, dpi_);
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

// The DPI the controls are laid out at on a monitor of this work area: the
// monitor's own where the window fits it, otherwise the largest smaller one
// at which it does.
UINT Win32Form::fittingLayoutDpi(const Rect& work) const {
    const Rect& stored = description().rect;
    const RECT frame = frameFor(dpi_);
    const int frameWidth = frame.right - frame.left - scaled(stored.width, dpi_);
    const int frameHeight = frame.bottom - frame.top - scaled(stored.height, dpi_);
    const double fitting =
        fittingScale(dpi_ / 96.0, pixels(stored.width), pixels(stored.height), frameWidth, frameHeight, work);
    UINT layoutDpi = std::min(dpi_, static_cast<UINT>(std::floor(fitting * 96.0)));
    // Rounding to whole pixels can still overshoot by one.
    while (layoutDpi > dpi_ / 4 && !fits(frameFor(layoutDpi), work)) --layoutDpi;
    return layoutDpi;
}

// Where the window first goes: its stored place at its monitor's scale, laid
// out smaller where it would not fit that monitor's work area, and moved
// just enough to lie wholly in it.
void Win32Form::placeAtStoredPlace() {
    dpi_ = dpiOf(hwnd_);
    const Rect& stored = description().rect;
    const RECT frame = frameFor(dpi_);
    const RECT atStoredPlace{scaled(stored.left, dpi_), scaled(stored.top, dpi_),
                             scaled(stored.left, dpi_) + frame.right - frame.left,
                             scaled(stored.top, dpi_) + frame.bottom - frame.top};
    const Rect work = workAreaOf(MonitorFromRect(&atStoredPlace, MONITOR_DEFAULTTONEAREST));
    layoutDpi_ = fittingLayoutDpi(work);
    placeInWorkArea(scaled(stored.left, layoutDpi_), scaled(stored.top, layoutDpi_), work);
}

// The window's frame at its layout with its top left corner here, moved
// just enough to lie wholly in the work area, and its controls laid out.
void Win32Form::placeInWorkArea(int left, int top, const Rect& work) {
    const RECT frame = frameFor(layoutDpi_);
    const Rect place = keepInWorkArea({left, top, frame.right - frame.left, frame.bottom - frame.top}, work);
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    layOutControls(layoutDpi_);
}

// Every control in its place and font at `dpi`; the window itself stays
// where it is.
void Win32Form::layOutControls(UINT dpi) {
    for (const Entry& e : entries()) {
        if (!e.native) continue;
        const Rect& r = e.control->rect;
        HWND h = windowOf(e);
        SetWindowPos(h, nullptr, scaled(r.left, dpi), scaled(r.top, dpi), scaled(r.width, dpi), scaled(r.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT old = fontOf(e);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(makeFont(e.control->font, dpi)), TRUE);
        if (old) DeleteObject(old);
    }
}

HWND Win32Form::windowOf(const Entry& e) { return static_cast<HWND>(e.native); }
HFONT Win32Form::fontOf(const Entry& e) { return reinterpret_cast<HFONT>(SendMessageW(windowOf(e), WM_GETFONT, 0, 0)); }

// The entry of a control's id, as its messages carry it.
Win32Form::Entry* Win32Form::byId(int id) {
    std::deque<Entry>& all = entries();
    const auto index = static_cast<std::size_t>(id - kFirstId);
    return id >= kFirstId && index < all.size() ? &all[index] : nullptr;
}

void Win32Form::onClose(std::function<void()> handler) { closed_ = std::move(handler); }

// A window made hidden (the settings window, at start) was laid out for its
// monitor's scale then; the scale may have changed since (a projector
// plugged in), and it is laid out again, as at start, before it shows.
void Win32Form::show() {
    if (!IsWindowVisible(hwnd_) && dpiOf(hwnd_) != dpi_) placeAtStoredPlace();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

void Win32Form::setTitle(std::string_view title) { SetWindowTextW(hwnd_, wide(title).c_str()); }

void Win32Form::setFocus(std::string_view name) {
    const Entry& e = entry(name);
    if (!e.native) noSuchControl(name);
    SetFocus(windowOf(e));
}

// A button pressed or a label clicked: BN_CLICKED and STN_CLICKED are both
// 0. Enter arrives as IDOK from the dialog keys, with no control: it
// presses the focused button, as the space bar does, and opens the focused
// link.
LRESULT Win32Form::onCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return 0;
    if (LOWORD(wParam) == IDOK && lParam == 0) {
        HWND focus = GetFocus();
        if (Entry* e = byId(GetDlgCtrlID(focus)); e && (e->button || e->control->link) && windowOf(*e) == focus)
            run(*e);
        return 0;
    }
    if (Entry* e = byId(LOWORD(wParam)); e && e->native && windowOf(*e) == reinterpret_cast<HWND>(lParam)) run(*e);
    return 0;
}

// A tick of one of the window's timers, while it runs.
LRESULT Win32Form::onTimer(WPARAM id) {
    if (Entry* e = byId(static_cast<int>(id)); e && e->timer && e->timer->enabled()) run(*e);
    return 0;
}

LRESULT Win32Form::onDrawItem(const DRAWITEMSTRUCT& item) {
    Entry* e = byId(static_cast<int>(item.CtlID));
    if (!e || !e->label) return FALSE;
    static_cast<Win32Label&>(*e->label).paint(item, fontOf(*e), e->control->align, highContrast());
    return TRUE;
}

// White behind every control, black text; the system's colours in high
// contrast.
LRESULT Win32Form::onCtlColor(HDC dc) {
    if (highContrast()) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(whiteBrush());
}

bool Win32Form::onEraseBackground(HDC dc) {
    if (!highContrast()) return false;  // the class's white
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    return true;
}

// The window paints its push buttons white (white_button.h); in high
// contrast the system paints them in the teacher's colours.
LRESULT Win32Form::onCustomDraw(const NMCUSTOMDRAW& draw) {
    if (highContrast()) return CDRF_DODEFAULT;
    Entry* e = byId(static_cast<int>(draw.hdr.idFrom));
    if (!e || !e->button || windowOf(*e) != draw.hdr.hwndFrom) return CDRF_DODEFAULT;
    return paintWhiteButton(draw, fontOf(*e));
}

// Windows gives the focus to the window itself when it is activated again;
// the control that had it when the window lost it gets it back instead,
// after another program, a message box or the settings window.
bool Win32Form::onActivate(WPARAM wParam) {
    HWND focus = GetFocus();
    if (LOWORD(wParam) == WA_INACTIVE) {
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        return false;
    }
    if (!lastFocus_ || !IsChild(hwnd_, lastFocus_)) return false;
    SetFocus(lastFocus_);
    return true;
}

// A hand over a link, as over a link in a browser.
bool Win32Form::onSetCursor(HWND over) {
    for (const Entry& e : entries())
        if (e.control->link && e.native == over) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return true;
        }
    return false;
}

// The window went to a monitor of another scale, or the scale changed.
// Windows suggests a place and size: the window as it is, scaled. A window
// at its full scale that still fits at the new one takes exactly that, and
// only its controls and fonts are laid out again; moving it anywhere else
// on the way could put it back on the other monitor and set off another
// change. One that does not fit the suggested rectangle's monitor at the
// new scale, or was laid out smaller to fit before, is laid out as at start
// at the largest scale that fits, at the suggested corner and kept in that
// monitor's work area, so no control is cut off.
//
// A minimised window keeps its place in the taskbar: only its controls are
// laid out, and the place it comes back to gets the size of the new layout.
// A maximised one stays maximised in the suggested rectangle (the new
// monitor's whole work area), its controls laid out; when it is restored,
// it takes the size of the new layout (onRestored).
LRESULT Win32Form::onDpiChanged(UINT dpi, const RECT& suggested) {
    const bool wasFull = layoutDpi_ == dpi_;
    dpi_ = dpi;
    const Rect work = workAreaOf(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    layoutDpi_ = fittingLayoutDpi(work);
    if (IsIconic(hwnd_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(hwnd_, &placement)) {
            const RECT frame = frameFor(layoutDpi_);
            RECT& restored = placement.rcNormalPosition;
            restored.right = restored.left + frame.right - frame.left;
            restored.bottom = restored.top + frame.bottom - frame.top;
            placement.showCmd = SW_SHOWMINNOACTIVE;
            SetWindowPlacement(hwnd_, &placement);
        }
        layOutControls(layoutDpi_);
    } else if (IsZoomed(hwnd_) || (wasFull && layoutDpi_ == dpi_)) {
        SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOutControls(layoutDpi_);
        if (IsZoomed(hwnd_)) restoredSizeIsOld_ = true;
    } else {
        placeInWorkArea(suggested.left, suggested.top, work);
    }
    return 0;
}

// The window came back from maximised to its restored size, which is that
// of the layout before a DPI change while it was maximised: it takes the
// size of the layout of now, kept in its monitor's work area.
void Win32Form::onRestored() {
    if (!restoredSizeIsOld_) return;
    restoredSizeIsOld_ = false;
    RECT now;
    GetWindowRect(hwnd_, &now);
    const Rect work = workAreaOf(MonitorFromRect(&now, MONITOR_DEFAULTTONEAREST));
    layoutDpi_ = fittingLayoutDpi(work);
    placeInWorkArea(now.left, now.top, work);
}

// The screen's resolution changed (a projector in duplicate mode), or its
// work area (the taskbar moved or grew). A window that no longer lies
// wholly in its monitor's work area moves just enough, as at start; one
// that no longer fits it at its scale is laid out smaller, and one laid out
// smaller before is laid out at the largest scale that fits now, its full
// one when the screen has grown back. A window that lies wholly in the work
// area at the scale it fits at stays as it is. Windows itself fills the
// work area again with a maximised window: only its controls follow the
// scale that fits. A minimised one is left as it is.
void Win32Form::onScreenChanged() {
    if (IsIconic(hwnd_)) return;
    RECT now;
    GetWindowRect(hwnd_, &now);
    const Rect work = workAreaOf(MonitorFromRect(&now, MONITOR_DEFAULTTONEAREST));
    const UINT fitting = fittingLayoutDpi(work);
    if (IsZoomed(hwnd_)) {
        if (fitting == layoutDpi_) return;
        layoutDpi_ = fitting;
        layOutControls(layoutDpi_);
        return;
    }
    const Rect place{now.left, now.top, now.right - now.left, now.bottom - now.top};
    const Rect kept = keepInWorkArea(place, work);
    if (fitting == layoutDpi_ && kept.left == place.left && kept.top == place.top) return;
    if (fitting == layoutDpi_) {
        SetWindowPos(hwnd_, nullptr, kept.left, kept.top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        return;
    }
    layoutDpi_ = fitting;
    placeInWorkArea(now.left, now.top, work);
}

// The system's colours changed: the common controls take the new ones only
// when they are told, as the window is.
void Win32Form::onSysColorChange(WPARAM wParam, LPARAM lParam) {
    for (const Entry& e : entries())
        if (e.native) SendMessageW(windowOf(e), WM_SYSCOLORCHANGE, wParam, lParam);
}

// The close box: the handler may destroy this form.
bool Win32Form::onClose() {
    auto handler = closed_;
    if (!handler) return false;
    handler();
    return true;
}

LRESULT Win32Form::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return onCommand(wParam, lParam);
        case WM_TIMER:
            return onTimer(wParam);
        case WM_DRAWITEM:
            if (onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return onCtlColor(reinterpret_cast<HDC>(wParam));
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW)
                return onCustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
            break;
        case WM_ERASEBKGND:
            if (onEraseBackground(reinterpret_cast<HDC>(wParam))) return TRUE;
            break;
        case WM_ACTIVATE:
            if (onActivate(wParam)) return 0;
            break;
        case WM_SETCURSOR:
            if (onSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
            break;
        case WM_DPICHANGED:
            return onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) onRestored();
            break;
        case WM_DISPLAYCHANGE:
            onScreenChanged();
            break;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETWORKAREA) onScreenChanged();
            break;
        case WM_SYSCOLORCHANGE:
            onSysColorChange(wParam, lParam);
            break;
        case WM_CLOSE:
            if (onClose()) return 0;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
