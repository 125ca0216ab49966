#pragma once
// What every backend's window has in common: one table of its controls, each
// with its wrapper, its native control and the handler of its clicks or
// ticks; the typed look-ups of Form; and the order Tab moves through them. A
// backend creates its native controls, hands each with its wrapper to add(),
// and runs an entry's handler when its native control is clicked or ticks.

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FormBase : public Form {
public:
    Label& label(std::string_view name) final;
    Button& button(std::string_view name) final;
    TextBox& textBox(std::string_view name) final;
    ListBox& listBox(std::string_view name) final;
    Timer& timer(std::string_view name) final;

    // Clicks on buttons and labels, ticks of timers: the handler is kept in
    // the control's entry.
    void onEvent(std::string_view control, std::function<void()> handler) final;

protected:
    explicit FormBase(const Window& description) : description_(description) {
        entries_.reserve(description.controls.size());  // entries stay where they are
    }

    // A control of the window, as its backend made it.
    struct Entry {
        const Control* control;
        std::unique_ptr<Label> label;
        std::unique_ptr<Button> button;
        std::unique_ptr<TextBox> textBox;
        std::unique_ptr<ListBox> listBox;
        std::unique_ptr<Timer> timer;
        void* native = nullptr;         // the backend's own control (a QObject, an HWND); none for a Win32 timer
        std::function<void()> handler;  // its clicks or ticks
    };
    // In the order they were added, which is the tab order.
    std::span<Entry> entries() { return entries_; }
    // The entry of this name; a name the window does not have aborts.
    Entry& entry(std::string_view name);
    // Runs the entry's handler, a copy of it: it may unload the window.
    static void run(const Entry& e) {
        if (auto handler = e.handler) handler();
    }

    const Window& description() const { return description_; }

    // The window's controls in the order Tab moves through them: by tab
    // index, then those outside the tab order (timers) as they are listed.
    std::vector<const Control*> inTabOrder() const;

    // The control of this name; a name the window does not have is a
    // programming error and aborts.
    const Control& control(std::string_view name) const;
    [[noreturn]] static void noSuchControl(std::string_view name);

    // Each returns the new entry.
    Entry& add(const Control& control, std::unique_ptr<Label> label, void* native);
    Entry& add(const Control& control, std::unique_ptr<Button> button, void* native);
    Entry& add(const Control& control, std::unique_ptr<TextBox> textBox, void* native);
    Entry& add(const Control& control, std::unique_ptr<ListBox> listBox, void* native);
    Entry& add(const Control& control, std::unique_ptr<Timer> timer, void* native);

    // Destroys the wrappers, timers first so that they stop before the
    // native controls they stand for go.
    void removeAll();

private:
    Entry& entry(std::string_view name, ControlKind kind);

    const Window& description_;
    std::vector<Entry> entries_;
};

// A label's changes of text are painted at most this often while it is
// paced: the shown name changes up to 100 times a second while names roll,
// faster than a screen shows frames and far faster than anyone reads a name.
inline constexpr int kTextPaintsPerSecond = 30;

// The rule both backends' labels paint by, and what their text is: the text
// on screen, the one painted last. A handler that reads a label (an add
// reads the shown name) gets what the teacher sees, never a newer text
// still waiting for its paint.
//
// A label that is not paced paints every change at once. A paced one (the
// shown name while names roll) paints a change at once when none was
// painted in the last period, and otherwise holds it until the period ends,
// when the latest held text is painted and becomes the text: at most
// kTextPaintsPerSecond paints a second (or one a frame, on a slower screen).
// When the pacing ends, a change still held is dropped: the text on screen
// stays, and no later paint replaces it.
//
// A backend keeps one of these per label and a one-shot timer of period()
// milliseconds, puts text() on screen when told to paint, and starts its
// timer while periodRunning().
class PaintPace {
public:
    // The milliseconds from one paint to the next, for a screen that shows
    // `framesPerSecond` (0 where that is not known).
    static int period(double framesPerSecond);

    explicit PaintPace(std::string_view text = {}) : text_(text) {}

    // The text on screen.
    const std::string& text() const { return text_; }

    // The text changed: true when it is to be painted now, and is the text;
    // false when its paint is held.
    bool changed(std::string_view text) {
        if (paced_ && periodRunning_) {
            held_ = std::string(text);
            return false;
        }
        text_ = text;
        periodRunning_ = paced_;
        return true;
    }
    // The period ended: true when the held change is to be painted now, and
    // is the text, and another period starts; false when there is none, and
    // the period stops.
    bool periodEnded() {
        if (!held_) return periodRunning_ = false;
        text_ = std::move(*held_);
        held_.reset();
        return true;
    }
    // Paced or not from now on. The end of pacing drops a held change and
    // stops the period.
    void setPaced(bool paced) {
        paced_ = paced;
        if (paced) return;
        held_.reset();
        periodRunning_ = false;
    }
    bool periodRunning() const { return periodRunning_; }
    bool holding() const { return held_.has_value(); }

private:
    std::string text_;
    std::optional<std::string> held_;
    bool paced_ = false;
    bool periodRunning_ = false;
};

// Where a window goes on screen, its frame and the work area of its monitor
// in the same units: where it is, when it lies wholly in the work area;
// otherwise moved just enough that it does. A window larger than the work
// area keeps its top left corner (and so its title bar) in it.
Rect keepInWorkArea(const Rect& frame, const Rect& workArea);

// The scale a window is laid out at, geometry and fonts together: the
// screen's own, `wanted`, where the window fits in the work area of its
// monitor at it; otherwise the largest smaller one at which it does, so that
// no control is cut off on a small screen at a large scale. `clientWidth`
// and `clientHeight` are the client area at scale 1, `frameWidth` and
// `frameHeight` what the window's frame adds to it, all in the work area's
// units. A work area too small for even a quarter of the wanted scale gets
// that quarter.
double fittingScale(double wanted, double clientWidth, double clientHeight, int frameWidth, int frameHeight,
                    const Rect& workArea);

}  // namespace platform
