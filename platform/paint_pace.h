#pragma once
// How both backends' labels paint a changing text, and what their text is.

#include <cstdint>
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
// shown name while names roll) paints a change at once when the text on
// screen is a period old or more, and otherwise holds it: at most
// kTextPaintsPerSecond paints a second (or one a frame, on a slower
// screen). The latest held change is painted when its period ends, and
// becomes the text:
// - by the first change after the period's end, when the changes come
//   faster than the period, as a rolling draw's ticks do: that change finds
//   one held. No timer of the label's own runs then; under Wine each wake of
//   one costs as much as painting a name.
// - otherwise by the backend's one-shot timer of one period, which runs
//   after a change painted at once that found none held (the first name of
//   a roll, each name of a slow one): a draw within a period of it is
//   painted at the period's end.
// When the pacing ends, a change still held is dropped: the text on screen
// stays, and no later paint replaces it.
//
// Times are milliseconds of a clock the backend reads, of any origin; it
// may wrap.
class PaintPace {
public:
    // The milliseconds from one paint to the next, for a screen that shows
    // `framesPerSecond` (0 where that is not known).
    static int period(double framesPerSecond);

    explicit PaintPace(std::string_view text = {}) : text_(text) {}

    // The text on screen.
    const std::string& text() const { return text_; }

    // The text changed at `now`, in periods of `periodMs`: true when it is
    // to be painted now, and is the text; false when its paint is held.
    bool changed(std::string_view text, std::uint32_t now, int periodMs) {
        if (paced_ && painted_ && now - paintedAt_ < static_cast<std::uint32_t>(periodMs)) {
            held_ = std::string(text);
            return false;
        }
        text_ = text;
        if (!paced_) return true;
        timerWanted_ = !held_;
        held_.reset();
        painted_ = true;
        paintedAt_ = now;
        return true;
    }
    // After a change painted: whether the backend's timer is to run for
    // one period from now.
    bool timerWanted() const { return timerWanted_; }
    // The timer ran out at `now`: true when the held change is to be
    // painted now, and is the text. It does not run again after it. A change
    // painted since it started (the timer came late) leaves the held one to
    // the next change.
    bool timerEnded(std::uint32_t now, int periodMs) {
        timerWanted_ = false;
        if (!held_ || now - paintedAt_ < static_cast<std::uint32_t>(periodMs)) return false;
        text_ = std::move(*held_);
        held_.reset();
        paintedAt_ = now;
        return true;
    }
    // Paced or not from now on. Pacing starts with a change painted at
    // once; its end drops a held change.
    void setPaced(bool paced) {
        paced_ = paced;
        painted_ = false;
        timerWanted_ = false;
        held_.reset();
    }
    bool holding() const { return held_.has_value(); }

private:
    std::string text_;
    std::optional<std::string> held_;
    bool paced_ = false;
    bool painted_ = false;  // paced, a change was painted at paintedAt_
    std::uint32_t paintedAt_ = 0;
    bool timerWanted_ = false;
};

}  // namespace platform
