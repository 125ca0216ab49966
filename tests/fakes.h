#pragma once
// Small in-memory stand-ins for the platform's controls and services, so the
// program's handlers can be driven without a window toolkit.

#include "platform/platform.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace fakes {

struct Label : platform::Label {
    std::string value;
    std::string text() const override { return value; }
    void setText(std::string_view t) override { value = t; }
};

struct Button : platform::Button {
    std::string value;
    explicit Button(std::string caption = {}) : value(std::move(caption)) {}
    std::string caption() const override { return value; }
    void setCaption(std::string_view c) override { value = c; }
};

struct TextBox : platform::TextBox {
    std::string value;
    explicit TextBox(std::string text = {}) : value(std::move(text)) {}
    std::string text() const override { return value; }
};

struct ListBox : platform::ListBox {
    std::vector<std::string> items;
    std::int16_t selected = -1;
    void append(std::string_view t) override { items.emplace_back(t); }
    void removeAt(std::int16_t i) override {
        if (i >= 0 && i < count()) items.erase(items.begin() + i);
    }
    void clear() override {
        items.clear();
        selected = -1;
    }
    std::int16_t selectedIndex() const override { return selected; }
    void clearSelection() override { selected = -1; }
    std::int16_t count() const override { return static_cast<std::int16_t>(items.size()); }
    // Outside the list: the empty text, as both real list boxes give.
    std::string itemAt(std::int16_t i) const override {
        return i >= 0 && i < count() ? items[static_cast<std::size_t>(i)] : std::string();
    }
};

// Records every call, so a test can see the order of interval and enable.
struct Timer : platform::Timer {
    std::int32_t ms = 0;
    bool on = false;
    std::vector<std::string> calls;
    void setInterval(std::int32_t m) override {
        ms = m;
        calls.push_back("interval " + std::to_string(m));
    }
    std::int32_t interval() const override { return ms; }
    void setEnabled(bool e) override {
        on = e;
        calls.push_back(e ? "enable" : "disable");
    }
    bool enabled() const override { return on; }
};

// Gives the values a test asks for, in turn, then keeps giving the last one
// (or starts over, when cycling); logs re-seeds and values taken.
struct Random : platform::Random {
    std::deque<float> values;
    bool cycle = false;
    bool logging = true;  // off for long runs, where the log would grow without end
    std::vector<std::string> calls;
    int reseeds = 0;
    explicit Random(std::deque<float> v = {0.0f}, bool cycling = false) : values(std::move(v)), cycle(cycling) {}
    void reseedFromClock() override {
        ++reseeds;
        if (logging) calls.emplace_back("reseed");
    }
    float next() override {
        if (logging) calls.emplace_back("next");
        const float v = values.front();
        if (cycle) values.push_back(v);
        if (values.size() > 1) values.pop_front();
        return v;
    }
};

// The value that draws roster entry k (1 to 43).
inline float valueFor(int k) { return (static_cast<float>(k) - 0.5f) / 43.0f; }

struct MessageBox : platform::MessageBox {
    std::vector<std::pair<std::string, std::string>> shown;  // text, title
    std::vector<platform::BoxKind> kinds;                    // of each box shown
    std::vector<std::uintptr_t> owners;                      // of each box shown
    void show(std::string_view text, std::string_view title, platform::BoxKind kind = platform::BoxKind::Note,
              std::uintptr_t owner = 0) override {
        shown.emplace_back(text, title);
        kinds.push_back(kind);
        owners.push_back(owner);
    }
    // ask() shows its box as show() does, with the warning icon, and gives
    // the next of `answers` (否 once they run out).
    std::vector<bool> answers;
    std::size_t asked = 0;
    bool ask(std::string_view text, std::string_view title, std::uintptr_t owner = 0) override {
        show(text, title, platform::BoxKind::Warning, owner);
        return asked < answers.size() && answers[asked++];
    }
    // chooseSavePath() gives the next of `chosenPaths` (cancelled once they
    // run out) and keeps what it was opened with: folder, file name.
    std::vector<std::optional<std::string>> chosenPaths;
    std::vector<std::pair<std::string, std::string>> dialogs;
    std::optional<std::string> chooseSavePath(std::string_view folder, std::string_view fileName,
                                              std::uintptr_t = 0) override {
        dialogs.emplace_back(folder, fileName);
        return dialogs.size() <= chosenPaths.size() ? chosenPaths[dialogs.size() - 1] : std::nullopt;
    }
};

struct UrlOpener : platform::UrlOpener {
    std::vector<std::pair<std::uintptr_t, std::string>> opened;
    bool opens = true;  // what the system answers, at once
    // With `opens`, the failure reports kept for a test to make later, as
    // a late failing xdg-open does.
    std::vector<std::function<void()>> failLater;
    void open(std::uintptr_t owner, std::string_view address, std::function<void()> onFailure) override {
        opened.emplace_back(owner, address);
        if (!opens)
            onFailure();
        else
            failLater.push_back(std::move(onFailure));
    }
};

}  // namespace fakes
