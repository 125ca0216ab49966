#pragma once
// What every backend's window has in common: one table of its controls, each
// with its wrapper, its native control and the handler of its clicks or
// ticks; the typed look-ups of Form; and the order Tab moves through them. A
// backend creates its native controls, hands each with its wrapper to add(),
// and runs an entry's handler when its native control is clicked or ticks.

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <memory>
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
    explicit FormBase(const Window& description) : description_(description) {}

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
    // In the order they were added, which is the tab order. An entry stays
    // where it is while others are added: handlers and the native controls'
    // data keep references to it.
    std::deque<Entry>& entries() { return entries_; }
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

    // A name the window does not have is a programming error: it aborts.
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
    std::deque<Entry> entries_;
};

}  // namespace platform
