#include "platform/win32/form.h"

#include "platform/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"QingheForm";
constexpr int kFirstId = 100;

HBRUSH whiteBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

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

// The window's DPI where Windows can tell it per window (Windows 10 and
// later), the screen's otherwise.
UINT dpiOf(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(hwnd)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96u;
}

int scaled(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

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

HFONT makeFont(const Font& font, UINT dpi) {
    const int height = -static_cast<int>(std::lround(font.points * dpi / 72.0));
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, pickFamily(font).c_str());
}

// The shown name changes up to every 10 ms while names roll, faster than a
// screen shows frames. A label's text changes at once, but its changes are
// painted at most kTextPaintsPerSecond times a second: one that comes
// sooner after the last painted one is held back until the pace allows, and
// the latest text is always the one painted in the end.
class Win32Label final : public Label {
public:
    explicit Win32Label(HWND h) : h_(h) { SetWindowLongPtrW(h_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }
    ~Win32Label() override {
        KillTimer(h_, kPaceTimer);
        SetWindowLongPtrW(h_, GWLP_USERDATA, 0);
    }
    std::string text() const override { return heldBack_ ? *heldBack_ : windowText(h_); }
    void setText(std::string_view text) override {
        if (pacing_) {
            heldBack_ = std::string(text);
            return;
        }
        SetWindowTextW(h_, wide(text).c_str());
        pacing_ = SetTimer(h_, kPaceTimer, 1000 / kTextPaintsPerSecond + 1, paceTick) != 0;
    }

private:
    static constexpr UINT_PTR kPaceTimer = 1;

    // The pace allows a paint again: the held-back text, if any, is painted
    // and the pace runs on; with none, it stops.
    static void CALLBACK paceTick(HWND h, UINT, UINT_PTR, DWORD) {
        auto* self = reinterpret_cast<Win32Label*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (!self) return;
        if (!self->heldBack_) {
            KillTimer(h, kPaceTimer);
            self->pacing_ = false;
            return;
        }
        SetWindowTextW(h, wide(*self->heldBack_).c_str());
        self->heldBack_.reset();
    }

    HWND h_;
    bool pacing_ = false;
    std::optional<std::string> heldBack_;
};

class Win32Button final : public Button {
public:
    explicit Win32Button(HWND h) : h_(h) {}
    std::string caption() const override { return windowText(h_); }
    void setCaption(std::string_view caption) override { SetWindowTextW(h_, wide(caption).c_str()); }

private:
    HWND h_;
};

class Win32TextBox final : public TextBox {
public:
    explicit Win32TextBox(HWND h) : h_(h) {}
    std::string text() const override { return windowText(h_); }

private:
    HWND h_;
};

class Win32ListBox final : public ListBox {
public:
    explicit Win32ListBox(HWND h) : h_(h) {}
    void append(std::string_view text) override {
        SendMessageW(h_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
    }
    void removeAt(std::int16_t index) override {
        if (index < 0 || index >= count()) return;
        SendMessageW(h_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }
    void clearSelection() override { SendMessageW(h_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }
    void clear() override { SendMessageW(h_, LB_RESETCONTENT, 0, 0); }
    std::int16_t selectedIndex() const override {
        const LRESULT i = SendMessageW(h_, LB_GETCURSEL, 0, 0);
        return i == LB_ERR ? std::int16_t{-1} : static_cast<std::int16_t>(i);
    }
    std::int16_t count() const override { return static_cast<std::int16_t>(SendMessageW(h_, LB_GETCOUNT, 0, 0)); }
    std::string itemAt(std::int16_t index) const override {
        const LRESULT length = SendMessageW(h_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == LB_ERR) return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(h_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        return narrow(text);
    }

private:
    HWND h_;
};

// SetTimer raises intervals under 10 ms (USER_TIMER_MINIMUM) to 10 ms; the
// program never asks for less.
class Win32Timer final : public Timer {
public:
    Win32Timer(HWND owner, UINT_PTR id) : owner_(owner), id_(id) {}
    ~Win32Timer() override { setEnabled(false); }
    void setInterval(std::int32_t milliseconds) override {
        interval_ = milliseconds < 0 ? 0 : milliseconds;
        if (on_) SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
    }
    std::int32_t interval() const override { return interval_; }
    void setEnabled(bool enabled) override {
        if (enabled && !on_) SetTimer(owner_, id_, static_cast<UINT>(interval_), nullptr);
        if (!enabled && on_) KillTimer(owner_, id_);
        on_ = enabled;
    }
    bool enabled() const override { return on_; }

private:
    HWND owner_;
    UINT_PTR id_;
    std::int32_t interval_ = 0;
    bool on_ = false;
};

}  // namespace

Win32Form::Win32Form(const Window& description) : FormBase(description) {
    registerClass();
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, wide(description.title).c_str(), WS_OVERLAPPEDWINDOW,
                            CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // Controls are created in tab order, which is the order Tab moves in.
    const std::vector<const Control*> order = inTabOrder();
    controls_.reserve(order.size());
    int id = kFirstId;
    for (const Control* c : order) {
        Entry e;
        e.control = c;
        e.id = id++;
        const std::wstring text = wide(c->text);
        const HMENU menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id));
        const auto create = [&](const wchar_t* cls, DWORD style, DWORD exStyle = 0) {
            return CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                                   menuId, GetModuleHandleW(nullptr), nullptr);
        };
        switch (c->kind) {
            case ControlKind::Label:
                // Drawn by the form (WM_DRAWITEM) through a bitmap in one
                // copy, so the shown name does not flicker at every tick of
                // the rolling draw.
                e.hwnd = create(L"STATIC", SS_OWNERDRAW | SS_NOTIFY);
                add(*c, std::make_unique<Win32Label>(e.hwnd));
                break;
            case ControlKind::Button:
                e.hwnd = create(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
                add(*c, std::make_unique<Win32Button>(e.hwnd));
                break;
            case ControlKind::TextBox:
                e.hwnd = create(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
                add(*c, std::make_unique<Win32TextBox>(e.hwnd));
                break;
            case ControlKind::ListBox:
                e.hwnd = create(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                WS_EX_CLIENTEDGE);
                add(*c, std::make_unique<Win32ListBox>(e.hwnd));
                break;
            case ControlKind::Timer:
                add(*c, std::make_unique<Win32Timer>(hwnd_, static_cast<UINT_PTR>(e.id)));
                break;
        }
        controls_.push_back(std::move(e));
    }
    layout(dpiOf(hwnd_));
}

Win32Form::~Win32Form() {
    removeAll();  // stops the timers
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    for (auto& e : controls_)
        if (e.font) DeleteObject(e.font);
    if (windowFont_) DeleteObject(windowFont_);
}

void Win32Form::layout(UINT dpi) {
    dpi_ = dpi;
    const Window& window = description();
    RECT frame{0, 0, scaled(window.rect.width, dpi), scaled(window.rect.height, dpi)};
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    if (adjustForDpi) adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    else AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The stored place, scaled, and kept in the work area of its monitor.
    Rect place{scaled(window.rect.left, dpi), scaled(window.rect.top, dpi), frame.right - frame.left,
               frame.bottom - frame.top};
    const RECT stored{place.left, place.top, place.left + place.width, place.top + place.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&stored, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        place = keepInWorkArea(place, {work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);

    if (windowFont_) DeleteObject(windowFont_);
    windowFont_ = makeFont(window.font, dpi);
    for (auto& e : controls_) {
        if (!e.hwnd) continue;
        const Rect& r = e.control->rect;
        SetWindowPos(e.hwnd, nullptr, scaled(r.left, dpi), scaled(r.top, dpi), scaled(r.width, dpi),
                     scaled(r.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT old = e.font;
        e.font = makeFont(e.control->font, dpi);
        SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(e.font), TRUE);
        if (old) DeleteObject(old);
    }
}

Win32Form::Entry& Win32Form::entry(std::string_view name) {
    const Control& c = control(name);
    for (auto& e : controls_)
        if (e.control == &c) return e;
    noSuchControl(name);
}

Win32Form::Entry* Win32Form::byId(int id) {
    for (auto& e : controls_)
        if (e.id == id) return &e;
    return nullptr;
}

void Win32Form::onEvent(std::string_view name, std::function<void()> handler) {
    Entry& e = entry(name);
    if (e.control->kind == ControlKind::TextBox || e.control->kind == ControlKind::ListBox) noSuchControl(name);
    e.handler = std::move(handler);
}

void Win32Form::onClose(std::function<void()> handler) { closed_ = std::move(handler); }

void Win32Form::show() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

void Win32Form::setTitle(std::string_view title) { SetWindowTextW(hwnd_, wide(title).c_str()); }
std::string Win32Form::title() const { return windowText(hwnd_); }

void Win32Form::setFocus(std::string_view name) {
    const Entry& e = entry(name);
    if (!e.hwnd) noSuchControl(name);
    SetFocus(e.hwnd);
}

void Win32Form::drawLabel(const Entry& e, const DRAWITEMSTRUCT& item) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    HDC memory = CreateCompatibleDC(item.hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, e.font);

    RECT area{0, 0, width, height};
    FillRect(memory, &area, whiteBrush());
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    const std::wstring text = wide(windowText(item.hwndItem));
    // Centred on the height, as the CJK faces' line boxes are taller than
    // their glyphs.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                        (e.control->align == Align::Center ? DT_CENTER : DT_LEFT);
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &area, format);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0, SRCCOPY);

    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// A copy of the handler runs: it may unload this window and so destroy it.
void Win32Form::run(Entry& e) {
    if (auto handler = e.handler) handler();
}

LRESULT Win32Form::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // BN_CLICKED and STN_CLICKED are both 0.
            if (HIWORD(wParam) == BN_CLICKED) {
                if (Entry* e = byId(LOWORD(wParam)); e && e->hwnd == reinterpret_cast<HWND>(lParam)) run(*e);
            }
            return 0;
        case WM_TIMER:
            if (Entry* e = byId(static_cast<int>(wParam)); e && e->control->kind == ControlKind::Timer && timer(e->control->name).enabled()) run(*e);
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Entry* e = byId(static_cast<int>(item->CtlID));
            if (!e || e->control->kind != ControlKind::Label) break;
            drawLabel(*e, *item);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, RGB(255, 255, 255));
            SetTextColor(dc, RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(whiteBrush());
        }
        case WM_SETCURSOR:
            for (const auto& e : controls_)
                if (e.control->link && e.hwnd == reinterpret_cast<HWND>(wParam)) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            break;
        case WM_DPICHANGED: {
            layout(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            if (auto handler = closed_) {
                handler();  // may destroy this form
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
