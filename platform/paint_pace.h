#pragma once
// How both backends' labels paint a changing text, and what their text is.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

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

}  // namespace platform
