#include "platform/qt/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::qt {
namespace {

QRect pixels(const Rect& r) {
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)};
}

// Sizes in logical pixels, like the geometry, so that text and controls keep
// their proportions whatever the screen's scale.
QFont qtFont(const Font& font) {
    QStringList families;
    for (const auto family : font.families) families << toQt(family);
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pointsToPixels(font.points));
    f.setWeight(QFont::Normal);
    f.setUnderline(font.underline);
    return f;
}

void paintWhite(QWidget* w) {
    QPalette palette = w->palette();
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

[[noreturn]] void noSuchControl(std::string_view name) {
    std::fprintf(stderr, "no control named %.*s of that kind\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

}  // namespace

qint64 frameNanoseconds(const QScreen* screen) {
    const qreal hz = screen ? screen->refreshRate() : 0;
    return static_cast<qint64>(1e9 / (hz >= 24 && hz <= 1000 ? hz : 60));
}

qint64 textPaceNanoseconds(const QScreen* screen) {
    return std::max(frameNanoseconds(screen), qint64{1'000'000'000} / 30);
}

FormWidget::FormWidget() {
    nextFrame_.setSingleShot(true);
    nextFrame_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&nextFrame_, &QTimer::timeout, this, [this] { paintNow(); });
}

qint64 FormWidget::paceNanoseconds() const {
    return textChanged_ ? textPaceNanoseconds(screen()) : frameNanoseconds(screen());
}

bool FormWidget::event(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest) return QWidget::event(event);
    const qint64 paceNs = paceNanoseconds();
    const qint64 waitNs = sinceFrame_.isValid() ? paceNs - sinceFrame_.nsecsElapsed() : 0;
    if (waitNs <= 0) {
        paintNow();
    } else if (!nextFrame_.isActive()) {
        // Qt asks for no new paint until this one is done, so every change
        // until then is painted with it: by the first change once the paint
        // is due, or, when none comes, half a frame later.
        const qint64 slackNs = frameNanoseconds(screen()) / 2;
        nextFrame_.start(static_cast<int>((waitNs + slackNs + 999'999) / 1'000'000));
    }
    return true;
}

void FormWidget::textChanged() {
    textChanged_ = true;
    if (nextFrame_.isActive() && sinceFrame_.nsecsElapsed() >= paceNanoseconds()) {
        nextFrame_.stop();
        paintNow();
    }
}

void FormWidget::paintNow() {
    textChanged_ = false;
    sinceFrame_.start();
    QEvent paint(QEvent::UpdateRequest);
    QWidget::event(&paint);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    // The handler may destroy the form, which clears `closed`: run a copy.
    // The widget itself lives on until the event loop deletes it.
    if (auto handler = closed) handler();
}

QtForm::QtForm(const Window& description) : widget_(new FormWidget) {
    // The window's font is the program's default too: message boxes take it,
    // and a line edit lays out its first text in the default font before it
    // takes its own, which would otherwise load a face no window shows.
    const QFont font = qtFont(description.font);
    if (QApplication::font() != font) QApplication::setFont(font);
    widget_->setObjectName(toQt(description.name));
    widget_->setWindowTitle(toQt(description.title));
    widget_->setFont(font);
    paintWhite(widget_);
    const QRect r = pixels(description.rect);
    widget_->move(r.topLeft());
    widget_->resize(r.size());

    for (const auto& control : description.controls) build(control);

    // The focus moves in the stored tab order.
    std::vector<const Control*> order;
    for (const auto& control : description.controls)
        if (control.tabIndex >= 0 && control.kind != ControlKind::Timer) order.push_back(&control);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    QWidget* previous = nullptr;
    for (const Control* control : order) {
        auto* w = static_cast<QWidget*>(controls_.find(control->name)->second.object);
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void QtForm::build(const Control& c) {
    Entry e;
    e.kind = c.kind;
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(toQt(c.text), widget_);
            // Centred on the height: CJK faces such as Noto have a line box
            // taller than their glyphs, and a top-aligned line would clip
            // them in labels sized for Windows' faces.
            label->setAlignment((c.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            label->setTextFormat(Qt::PlainText);
            if (c.link) label->setCursor(Qt::PointingHandCursor);
            e.label = std::make_unique<QtLabel>(label, widget_);
            w = label;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(toQt(c.text), widget_);
            // Enter and the keypad's Enter press the button that has the
            // focus, as the space bar does, as on Windows. Outside a dialog
            // this is all that auto-default does.
            button->setAutoDefault(true);
            e.button = std::make_unique<QtButton>(button);
            w = button;
            break;
        }
        case ControlKind::TextBox: {
            // The text comes after the font (below): a line edit lays out its
            // text as soon as it is made, in the default font.
            auto* edit = new QLineEdit(widget_);
            edit->setTextMargins(0, 0, 0, 0);
            e.textBox = std::make_unique<QtTextBox>(edit);
            w = edit;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(widget_);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setSortingEnabled(false);
            e.listBox = std::make_unique<QtListBox>(list);
            w = list;
            break;
        }
        case ControlKind::Timer: {
            auto* timer = new QTimer(widget_);
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(0);
            timer->setObjectName(toQt(c.name));
            e.timer = std::make_unique<QtTimer>(timer);
            e.object = timer;
            controls_.emplace(std::string(c.name), std::move(e));
            return;
        }
    }
    w->setObjectName(toQt(c.name));
    w->setGeometry(pixels(c.rect));
    w->setFont(qtFont(c.font));
    w->setAccessibleName(toQt(c.accessibleName));
    paintWhite(w);
    if (c.kind == ControlKind::TextBox) static_cast<QLineEdit*>(w)->setText(toQt(c.text));
    e.object = w;
    controls_.emplace(std::string(c.name), std::move(e));
}

QtForm::~QtForm() {
    // Nothing of this form may run once it is gone: timers stop, the widgets
    // fall silent, and Qt deletes them when the current event is handled.
    for (auto& [name, e] : controls_) {
        if (e.kind == ControlKind::Timer) static_cast<QTimer*>(e.object)->stop();
        e.object->blockSignals(true);
        if (e.kind == ControlKind::Label) static_cast<ClickLabel*>(e.object)->clicked = nullptr;
    }
    widget_->closed = nullptr;
    widget_->hide();
    widget_->deleteLater();
}

QtForm::Entry& QtForm::entry(std::string_view name, ControlKind kind) {
    const auto it = controls_.find(name);
    if (it == controls_.end() || it->second.kind != kind) noSuchControl(name);
    return it->second;
}

Label& QtForm::label(std::string_view name) { return *entry(name, ControlKind::Label).label; }
Button& QtForm::button(std::string_view name) { return *entry(name, ControlKind::Button).button; }
TextBox& QtForm::textBox(std::string_view name) { return *entry(name, ControlKind::TextBox).textBox; }
ListBox& QtForm::listBox(std::string_view name) { return *entry(name, ControlKind::ListBox).listBox; }
Timer& QtForm::timer(std::string_view name) { return *entry(name, ControlKind::Timer).timer; }

void QtForm::onEvent(std::string_view control, std::function<void()> handler) {
    const auto it = controls_.find(control);
    if (it == controls_.end()) noSuchControl(control);
    Entry& e = it->second;
    switch (e.kind) {
        case ControlKind::Button:
            QObject::connect(static_cast<QPushButton*>(e.object), &QPushButton::clicked, widget_,
                             [h = std::move(handler)] { h(); });
            break;
        case ControlKind::Timer:
            QObject::connect(static_cast<QTimer*>(e.object), &QTimer::timeout, widget_,
                             [h = std::move(handler)] { h(); });
            break;
        case ControlKind::Label:
            static_cast<ClickLabel*>(e.object)->clicked = std::move(handler);
            break;
        default:
            noSuchControl(control);
    }
}

void QtForm::onClose(std::function<void()> handler) { widget_->closed = std::move(handler); }

void QtForm::show() {
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void QtForm::setTitle(std::string_view title) { widget_->setWindowTitle(toQt(title)); }
std::string QtForm::title() const { return fromQt(widget_->windowTitle()); }

void QtForm::setFocus(std::string_view control) {
    const auto it = controls_.find(control);
    if (it == controls_.end() || it->second.kind == ControlKind::Timer) noSuchControl(control);
    static_cast<QWidget*>(it->second.object)->setFocus(Qt::OtherFocusReason);
}

std::uintptr_t QtForm::nativeHandle() { return static_cast<std::uintptr_t>(widget_->winId()); }

}  // namespace platform::qt
