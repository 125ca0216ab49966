#pragma once
// The platform controls on plain Win32 controls.

#include "platform/form_base.h"
#include "platform/paint_pace.h"
#include "platform/platform.h"

#include <windows.h>
#undef MessageBox  // windows.h's name for MessageBoxW; the program has a class of that name

#include <string>

namespace platform::win32 {

// An owner-drawn STATIC: the form asks it to paint at WM_DRAWITEM. Its
// changes of text are painted by the rule of PaintPace (paint_pace.h): the
// window's text is set, and painted at once, when a change is to be
// painted, so that the window's text is the text on screen.
//
// A click is the left button pressed on the label and released on it, as a
// button takes one: the label tells its form (STN_CLICKED) at the release,
// not at the press as a STATIC does. A press dragged off the label before
// its release is no click, nor is the second press of a double click.
//
// A link (the form creates it a tab stop) opens on the space bar as on a
// click, and on Enter through the form's dialog keys; while it has the
// focus it paints the system's focus rectangle, where the window shows
// focus cues. A live label tells screen readers of its text at announce().
// Both are annotated for screen readers (accessibility.h).
class Win32Label final : public Label {
public:
    Win32Label(HWND h, bool link, bool live);
    ~Win32Label() override;
    std::string text() const override;
    void setText(std::string_view text) override;
    void setPaced(bool paced) override;
    void announce() override;

    // Paints the background and the text in one call, ExtTextOutW with
    // ETO_OPAQUE, and erases nothing before it: the shown name changes at
    // every tick of the rolling draw, and a label wiped in one step and
    // written in the next would flicker where no compositor holds the frame.
    // (A bitmap painted first and copied in does the same at the price of
    // a copy of the label at every name: under Wine some 4% of the
    // program's CPU while names roll.)
    // In the system's window colours where `systemColours` (high contrast),
    // otherwise black on white.
    void paint(const DRAWITEMSTRUCT& item, HFONT font, Align align, bool systemColours);

private:
    static void CALLBACK paceTick(HWND h, UINT, UINT_PTR, DWORD);
    static LRESULT CALLBACK labelProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    void paintNow();

    HWND h_;
    WNDPROC staticProc_;
    bool link_;
    bool live_;
    bool pressed_ = false;  // the left button went down on the label, and has not come up
    bool painted_ = false;  // paint() ran since paintNow() set the text
    PaintPace pace_;
};

class Win32Button final : public Button {
public:
    explicit Win32Button(HWND h) : h_(h) {}
    std::string caption() const override;
    void setCaption(std::string_view caption) override;

private:
    HWND h_;
};

class Win32TextBox final : public TextBox {
public:
    explicit Win32TextBox(HWND h) : h_(h) {}
    std::string text() const override;

private:
    HWND h_;
};

class Win32ListBox final : public ListBox {
public:
    explicit Win32ListBox(HWND h) : h_(h) {}
    void append(std::string_view text) override;
    void removeAt(std::int16_t index) override;
    void clear() override;
    std::int16_t selectedIndex() const override;
    void clearSelection() override;
    std::int16_t count() const override;
    std::string itemAt(std::int16_t index) const override;

private:
    HWND h_;
};

// A timer of the window: its WM_TIMER carries the id. SetTimer raises
// intervals under 10 ms (USER_TIMER_MINIMUM) to 10 ms; the program never
// asks for less.
class Win32Timer final : public Timer {
public:
    Win32Timer(HWND owner, UINT_PTR id) : owner_(owner), id_(id) {}
    ~Win32Timer() override { setEnabled(false); }
    void setInterval(std::int32_t milliseconds) override;
    std::int32_t interval() const override { return interval_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return on_; }

private:
    HWND owner_;
    UINT_PTR id_;
    std::int32_t interval_ = 0;
    bool on_ = false;
};

}  // namespace platform::win32
