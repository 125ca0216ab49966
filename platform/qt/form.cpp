#include "platform/qt/form.h"
#include "platform/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace platform::qt {
namespace {

// Twips in logical pixels, at `scale` times their size (1 but on a screen
// too small for the window).
QRect pixelRect(const Rect& r, double scale = 1.0) {
    return {pixels(r.left, scale), pixels(r.top, scale), pixels(r.width, scale), pixels(r.height, scale)};
}

// Sizes in logical pixels, like the geometry, so that text and controls keep
// their proportions whatever the screen's scale.
QFont qtFont(const Font& font, double scale = 1.0) {
    QStringList families;
    for (const auto family : font.families) families << toQt(family);
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(std::max(1, pixelsForPoints(font.points, scale)));
    f.setWeight(QFont::Normal);
    f.setUnderline(font.underline);
    return f;
}

void paintWhite(QWidget* w) {
    QPalette palette = w->palette();
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) palette.setColor(role, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

}  // namespace

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    // The handler may destroy the form, which clears `closed`: run a copy.
    // The widget itself lives on until the event loop deletes it.
    if (auto handler = closed) handler();
}

QtForm::QtForm(const Window& description) : FormBase(description), widget_(new FormWidget) {
    // The window's font is the program's default too: message boxes take it,
    // and a line edit lays out its first text in the default font before it
    // takes its own, which would otherwise load a face no window shows.
    const QFont font = qtFont(description.font);
    if (QApplication::font() != font) QApplication::setFont(font);
    widget_->setObjectName(toQt(description.name));
    widget_->setWindowTitle(toQt(description.title));
    widget_->setFont(font);
    paintWhite(widget_);
    const QRect r = pixelRect(description.rect);
    widget_->move(r.topLeft());
    widget_->resize(r.size());

    // Made in tab order, which is the order the focus moves in.
    QWidget* previous = nullptr;
    for (const Control* control : inTabOrder()) {
        auto* w = qobject_cast<QWidget*>(build(*control));
        if (!w || w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QObject* QtForm::build(const Control& c) {
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new ClickLabel(toQt(c.text), widget_, c.link, c.live);
            // Centred on the height: CJK faces such as Noto have a line box
            // taller than their glyphs, and a top-aligned line would clip
            // them in labels sized for Windows' faces.
            label->setAlignment((c.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            label->setTextFormat(Qt::PlainText);
            const Entry& e = add(c, std::make_unique<QtLabel>(label), label);
            label->clicked = [&e] { run(e); };
            w = label;
            break;
        }
        case ControlKind::Button: {
            auto* button = new WhiteButton(toQt(c.text), widget_);
            // Enter and the keypad's Enter press the button that has the
            // focus, as the space bar does, as on Windows. Outside a dialog
            // this is all that auto-default does.
            button->setAutoDefault(true);
            const Entry& e = add(c, std::make_unique<QtButton>(button), button);
            QObject::connect(button, &QPushButton::clicked, widget_, [&e] { run(e); });
            w = button;
            break;
        }
        case ControlKind::TextBox: {
            // The text comes after the font (below): a line edit lays out its
            // text as soon as it is made, in the default font.
            auto* edit = new QLineEdit(widget_);
            edit->setTextMargins(0, 0, 0, 0);
            add(c, std::make_unique<QtTextBox>(edit), edit);
            w = edit;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(widget_);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setSortingEnabled(false);
            add(c, std::make_unique<QtListBox>(list), list);
            w = list;
            break;
        }
        case ControlKind::Timer: {
            auto* timer = new QTimer(widget_);
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(0);
            timer->setObjectName(toQt(c.name));
            const Entry& e = add(c, std::make_unique<QtTimer>(timer), timer);
            QObject::connect(timer, &QTimer::timeout, widget_, [&e] { run(e); });
            return timer;
        }
    }
    w->setObjectName(toQt(c.name));
    w->setGeometry(pixelRect(c.rect));
    w->setFont(qtFont(c.font));
    // A screen reader reads a control's own text; only one that shows none
    // is given a name.
    if (!c.accessibleName.empty()) w->setAccessibleName(toQt(c.accessibleName));
    paintWhite(w);
    if (c.kind == ControlKind::TextBox) static_cast<QLineEdit*>(w)->setText(toQt(c.text));
    return w;
}

QtForm::~QtForm() {
    // Nothing of this form may run once it is gone: timers stop, the widgets
    // fall silent, and Qt deletes them when the current event is handled.
    for (const Entry& e : entries()) {
        auto* object = static_cast<QObject*>(e.native);
        if (auto* timer = qobject_cast<QTimer*>(object)) timer->stop();
        if (auto* label = dynamic_cast<ClickLabel*>(object)) label->clicked = nullptr;
        object->blockSignals(true);
    }
    removeAll();
    widget_->closed = nullptr;
    widget_->hide();
    widget_->deleteLater();
}

QObject* QtForm::object(std::string_view name) { return static_cast<QObject*>(entry(name).native); }

void QtForm::onClose(std::function<void()> handler) { widget_->closed = std::move(handler); }

// Every control in its place and font at `scale` times the stored size.
void QtForm::layOut(double scale) {
    widget_->resize(pixelRect(description().rect, scale).size());
    for (const Entry& e : entries()) {
        auto* w = qobject_cast<QWidget*>(static_cast<QObject*>(e.native));
        if (!w) continue;
        w->setGeometry(pixelRect(e.control->rect, scale));
        w->setFont(qtFont(e.control->font, scale));
    }
}

// At the stored place, kept in the work area of its screen, and laid out
// smaller where it would not fit there at its size. Until a window manager
// has framed the window once its frame is not known, and a title bar is
// allowed for.
void QtForm::fitAndPlace() {
    QRect frame = widget_->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const Rect workArea{work.x(), work.y(), work.width(), work.height()};
    const QSize client = widget_->size();
    const QSize extra = frame.size() - client;
    const int extraHeight = extra.isNull() ? widget_->style()->pixelMetric(QStyle::PM_TitleBarHeight) : extra.height();
    const double scale =
        std::min(1.0, fittingScale(1.0, pixels(description().rect.width), pixels(description().rect.height),
                                   extra.width(), extraHeight, workArea));
    if (scale != scale_) {
        scale_ = scale;
        layOut(scale);
        frame.setSize(widget_->size() + extra);
    }
    const Rect placed = keepInWorkArea({frame.x(), frame.y(), frame.width(), frame.height()}, workArea);
    widget_->move(placed.left, placed.top);
}

void QtForm::show() {
    fitAndPlace();
    const QSize unframed = widget_->frameGeometry().size() - widget_->size();
    widget_->show();
    // Where showing it gave it a frame at once, it goes by that frame.
    if (widget_->frameGeometry().size() - widget_->size() != unframed) fitAndPlace();
    widget_->raise();
    widget_->activateWindow();
}

void QtForm::setTitle(std::string_view title) { widget_->setWindowTitle(toQt(title)); }

void QtForm::setFocus(std::string_view name) {
    auto* w = qobject_cast<QWidget*>(object(name));
    if (!w) noSuchControl(name);
    w->setFocus(Qt::OtherFocusReason);
}

std::uintptr_t QtForm::nativeHandle() { return static_cast<std::uintptr_t>(widget_->winId()); }

}  // namespace platform::qt
