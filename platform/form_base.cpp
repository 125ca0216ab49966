#include "platform/form_base.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

void FormBase::noSuchControl(std::string_view name) {
    std::fputs("no control named ", stderr);
    std::fwrite(name.data(), 1, name.size(), stderr);
    std::fputs(" of that kind\n", stderr);
    std::abort();
}

std::vector<const Control*> FormBase::inTabOrder() const {
    std::vector<const Control*> order;
    for (const Control& c : description_.controls) order.push_back(&c);
    const auto rank = [](const Control* c) { return c->tabIndex < 0 ? 1 << 30 : c->tabIndex; };
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    return order;
}

FormBase::Entry& FormBase::entry(std::string_view name, ControlKind kind) {
    for (Entry& e : entries_)
        if (e.control->name == name && e.control->kind == kind) return e;
    noSuchControl(name);
}

FormBase::Entry& FormBase::entry(std::string_view name) {
    for (Entry& e : entries_)
        if (e.control->name == name) return e;
    noSuchControl(name);
}

void FormBase::onEvent(std::string_view name, std::function<void()> handler) {
    Entry& e = entry(name);
    if (e.control->kind == ControlKind::TextBox || e.control->kind == ControlKind::ListBox) noSuchControl(name);
    e.handler = std::move(handler);
}

FormBase::Entry& FormBase::add(const Control& c, std::unique_ptr<Label> label, void* native) {
    return entries_.emplace_back(Entry{&c, std::move(label), {}, {}, {}, {}, native, {}});
}
FormBase::Entry& FormBase::add(const Control& c, std::unique_ptr<Button> button, void* native) {
    return entries_.emplace_back(Entry{&c, {}, std::move(button), {}, {}, {}, native, {}});
}
FormBase::Entry& FormBase::add(const Control& c, std::unique_ptr<TextBox> textBox, void* native) {
    return entries_.emplace_back(Entry{&c, {}, {}, std::move(textBox), {}, {}, native, {}});
}
FormBase::Entry& FormBase::add(const Control& c, std::unique_ptr<ListBox> listBox, void* native) {
    return entries_.emplace_back(Entry{&c, {}, {}, {}, std::move(listBox), {}, native, {}});
}
FormBase::Entry& FormBase::add(const Control& c, std::unique_ptr<Timer> timer, void* native) {
    return entries_.emplace_back(Entry{&c, {}, {}, {}, {}, std::move(timer), native, {}});
}

void FormBase::removeAll() {
    for (Entry& e : entries_) e.timer.reset();
    entries_.clear();
}

Label& FormBase::label(std::string_view name) { return *entry(name, ControlKind::Label).label; }
Button& FormBase::button(std::string_view name) { return *entry(name, ControlKind::Button).button; }
TextBox& FormBase::textBox(std::string_view name) { return *entry(name, ControlKind::TextBox).textBox; }
ListBox& FormBase::listBox(std::string_view name) { return *entry(name, ControlKind::ListBox).listBox; }
Timer& FormBase::timer(std::string_view name) { return *entry(name, ControlKind::Timer).timer; }

}  // namespace platform
