#pragma once
// A window built from its description, on plain Win32 controls.

#include "platform/form_base.h"
#include "platform/win32/controls.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::win32 {

class Win32Form final : public FormBase {
public:
    explicit Win32Form(const Window& description);
    ~Win32Form() override;

    void onClose(std::function<void()> handler) override;

    void show() override;
    void setTitle(std::string_view title) override;
    void setFocus(std::string_view control) override;
    std::uintptr_t nativeHandle() override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
    // A control's own window; none for a timer.
    HWND controlWindow(std::string_view name) { return windowOf(entry(name)); }

    // Messages of the window and its controls, from the window procedure.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // An entry's native window, and the font it draws in.
    static HWND windowOf(const Entry& e);
    static HFONT fontOf(const Entry& e);
    Entry* byId(int id);
    void create(const Control& control, int id);

    UINT fittingLayoutDpi(const Rect& work) const;
    void placeAtStoredPlace();
    void placeInWorkArea(int left, int top, const Rect& work);
    void layOutControls(UINT dpi);
    RECT frameFor(UINT layoutDpi) const;

    // One handler a message.
    LRESULT onCommand(WPARAM wParam, LPARAM lParam);
    LRESULT onTimer(WPARAM id);
    LRESULT onDrawItem(const DRAWITEMSTRUCT& item);
    LRESULT onCtlColor(HDC dc);
    bool onEraseBackground(HDC dc);
    LRESULT onCustomDraw(const NMCUSTOMDRAW& draw);
    bool onActivate(WPARAM wParam);
    bool onSetCursor(HWND over);
    LRESULT onDpiChanged(UINT dpi, const RECT& suggested);
    void onRestored();
    void onScreenChanged();
    void onSysColorChange(WPARAM wParam, LPARAM lParam);
    bool onClose();

    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;                   // the DPI of the window's monitor
    UINT layoutDpi_ = 96;             // what the controls are laid out at: dpi_, or less where the window would not fit
    bool restoredSizeIsOld_ = false;  // maximised at a DPI change: the restored size is of the layout before
    HWND lastFocus_ = nullptr;        // the control that had the focus when the window was last deactivated
    std::function<void()> closed_;
};

// One message of the program's loop: Tab, Shift+Tab, the space bar and Enter
// work as in a dialog, in the window the message is for; every other
// message goes to its window.
void dispatchMessage(MSG& msg);

}  // namespace platform::win32
