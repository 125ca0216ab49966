#include "platform/qt/form.h"
#include "platform/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QWindow>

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

bool FormWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const auto type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint) && mayBeFramed) mayBeFramed();
    return handled;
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

    // A window that no longer lies wholly in its screen's work area, when
    // the screen or the work area changes (a projector's resolution, a
    // panel) or the screen goes away, is fitted and placed again, as at
    // start; so is one whose frame, once a window manager has framed it,
    // is not the one allowed for. The hidden settings window too, so that
    // it opens on screen.
    screenWatch_ = std::make_unique<QObject>();
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, screenWatch_.get(), [this](QScreen* screen) {
        watchScreen(screen);
        fitAgainSoon(From::WhereItIs);
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, screenWatch_.get(),
                     [this] { fitAgainSoon(From::WhereItIs); });
    // The frame is known once the window is on screen: a window manager
    // frames a window before it lets it show.
    widget_->mayBeFramed = [this] {
        const QWindow* window = widget_->windowHandle();
        if (window && window->isExposed() && frameExtra() != allowedFrame_) fitAgainSoon(From::WhereItWasShown);
    };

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
            auto* label = new PacedClickLabel(toQt(c.text), widget_, c.link, c.live);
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
        if (auto* label = dynamic_cast<PacedClickLabel*>(object)) label->clicked = nullptr;
        object->blockSignals(true);
    }
    removeAll();
    screenWatch_.reset();
    widget_->closed = nullptr;
    widget_->mayBeFramed = nullptr;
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

// What the window's frame adds to its client area: as the window manager
// framed it, once it has; before that, the style's title bar and frame.
// Without a window manager there is no frame, which is known once the
// window is on screen.
QSize QtForm::frameExtra() const {
    QSize framed = widget_->frameGeometry().size() - widget_->size();
    // At a fractional scale Qt rounds each side of the frame to whole
    // pixels, which may lose up to a pixel across the window.
    const qreal ratio = widget_->devicePixelRatioF();
    if (!framed.isNull() && ratio != std::floor(ratio)) framed += QSize(1, 1);
    if (widget_->isVisible() || !framed.isNull()) return framed;
    const QStyle* style = widget_->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border};
}

// At the stored place, or where it is once shown, kept in the work area of
// its screen with its frame, and laid out smaller where it would not fit
// there at its size; at its size again where it does.
void QtForm::fitAndPlace(QPoint from) {
    const QScreen* screen = QGuiApplication::screenAt(widget_->frameGeometry().center());
    if (!screen) screen = widget_->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const Rect workArea{work.x(), work.y(), work.width(), work.height()};
    const QSize extra = frameExtra();
    allowedFrame_ = extra;
    const double scale =
        std::min(1.0, fittingScale(1.0, pixels(description().rect.width), pixels(description().rect.height),
                                   extra.width(), extra.height(), workArea));
    if (scale != scale_) {
        scale_ = scale;
        layOut(scale);
    }
    // The frame's top left, moved just enough from `from` that the frame
    // lies in the work area.
    const QSize size = widget_->size() + extra;
    Rect placed = keepInWorkArea({from.x(), from.y(), size.width(), size.height()}, workArea);
    // At a fractional scale Qt rounds a window's place and its size to the
    // screen's pixels apart, and the screen's size to whole pixels of its
    // own: a window that reaches the work area's far edge may end a pixel
    // past the screen's. It goes a pixel further in where it might.
    const qreal ratio = widget_->devicePixelRatioF();
    const auto past = [ratio](int start, int length, int areaEnd) {
        const double surelyOnScreen = std::ceil((areaEnd - 0.5) * ratio);  // the screen's edge is there or beyond
        return qRound(start * ratio) + qRound(length * ratio) > surelyOnScreen;
    };
    if (ratio != std::floor(ratio)) {
        if (placed.left > workArea.left && past(placed.left, placed.width, workArea.left + workArea.width))
            --placed.left;
        if (placed.top > workArea.top && past(placed.top, placed.height, workArea.top + workArea.height)) --placed.top;
    }
    widget_->move(placed.left, placed.top);
}

// Once the events that set it off have been handled: a screen's size and
// work area change together, and a window manager frames a window in
// several steps.
// Where the window's frame is now, for a change of screen; where show()
// put it, for a frame learned after showing, as the window manager may not
// have moved it there yet. A screen's change wins over a frame's.
void QtForm::fitAgainSoon(From from) {
    const bool pending = fitPending_.has_value();
    if (!pending || from == From::WhereItIs) fitPending_ = from;
    if (pending) return;
    QTimer::singleShot(0, screenWatch_.get(), [this] {
        const From origin = *fitPending_;
        fitPending_.reset();
        fitAndPlace(origin == From::WhereItIs ? widget_->frameGeometry().topLeft() : shownAt_);
    });
}

void QtForm::watchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, screenWatch_.get(), [this] { fitAgainSoon(From::WhereItIs); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, screenWatch_.get(),
                     [this] { fitAgainSoon(From::WhereItIs); });
}

// Fitted with the frame it is expected to have, then, once on screen, with
// the one it has (none where there is no window manager).
void QtForm::show() {
    shownAt_ = widget_->frameGeometry().topLeft();
    fitAndPlace(shownAt_);
    widget_->show();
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
