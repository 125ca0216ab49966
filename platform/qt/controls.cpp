#include "platform/qt/controls.h"

#include "platform/form_base.h"
#include "platform/qt/accessible.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::qt {
namespace {

// The edge of a button, and the frame of a link, that has the focus.
const QColor kFocusBlue(0, 120, 215);

}  // namespace

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/qinghe/icon/qinghe-%1.png").arg(size), QSize(size, size));
    return icon;
}

int textPaceMilliseconds(const QScreen* screen) { return PaintPace::period(screen ? screen->refreshRate() : 0); }

PacedClickLabel::PacedClickLabel(const QString& text, QWidget* parent, bool link, bool live)
    : QLabel(parent), link_(link), live_(live), pace_(fromQt(text)) {
    if (link_) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    setText(text);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { periodEnded(); });
    clock_.start();
}

void PacedClickLabel::setShownText(const QString& text) {
    if (pace_.changed(fromQt(text), now(), textPaceMilliseconds(screen()))) paintNow();
}

void PacedClickLabel::setPaced(bool paced) {
    pace_.setPaced(paced);
    timer_.stop();
}

std::uint32_t PacedClickLabel::now() const { return static_cast<std::uint32_t>(clock_.elapsed()); }

// The text painted at once, not at the next pass of the event loop: from
// here on it is on screen, and the label's text.
void PacedClickLabel::paintNow() {
    setText(toQt(pace_.text()));
    if (isVisible()) repaint();
    if (pace_.timerWanted()) timer_.start(textPaceMilliseconds(screen()));
}

void PacedClickLabel::periodEnded() {
    if (pace_.timerEnded(now(), textPaceMilliseconds(screen()))) paintNow();
}

void PacedClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) secondOfDoubleClick_ = true;
    QLabel::mouseDoubleClickEvent(event);
}

void PacedClickLabel::announce() {
    if (live_) announceText(this);
}

// Enter, the keypad's Enter and the space bar open a link, once a press.
void PacedClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!link_ || !opens || mods != Qt::NoModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    if (auto handler = clicked) handler();  // a copy: the handler may unload the window
}

void PacedClickLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    if (link_) update();
}

void PacedClickLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    if (link_) update();
}

// A one-pixel frame around the label in the blue of a focused button's edge.
void PacedClickLabel::paintFocusFrame() {
    if (!link_ || !hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(kFocusBlue, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PacedClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (std::exchange(secondOfDoubleClick_, false)) return;
    if (!rect().contains(event->position().toPoint())) return;
    if (auto handler = clicked) handler();  // a copy: the handler may unload the window
}

// Up to 64 pixels Qt draws glyphs from its own cache of them; only larger
// ones are worth an image here. A decoration, such as the link's underline,
// is Qt's to draw.
bool PacedClickLabel::cached() const {
    const QFont& f = font();
    return QFontInfo(f).pixelSize() * devicePixelRatioF() > 64 && !f.underline() && !f.overline() && !f.strikeOut();
}

// The text on its paper, in a box one line high and as wide as the text, at
// the screen's resolution and in the screen's format, so that a paint only
// copies it.
const QImage& PacedClickLabel::rendered(const QString& text) {
    const qreal ratio = devicePixelRatioF();
    const auto it = rendered_.find(text);
    if (it != rendered_.end() && it->second.devicePixelRatio() == ratio) return it->second;
    if (rendered_.size() >= 64) rendered_.clear();  // the roster and a few captions fit with room to spare

    const QColor ink = palette().color(foregroundRole());
    const QColor paper = palette().color(backgroundRole());
    const QFontMetricsF metrics(font());
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 2, std::ceil(metrics.height()));
    QImage image((size * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(paper);
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(ink);
        painter.drawText(QRectF(QPointF(1, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return rendered_.insert_or_assign(text, std::move(image)).first->second;
}

// The paper is filled by Qt (the label fills its background).
void PacedClickLabel::paintEvent(QPaintEvent* event) {
    if (text().isEmpty()) return;
    if (!cached()) {
        QLabel::paintEvent(event);
        paintFocusFrame();
        return;
    }
    QPainter painter(this);
    const QImage& image = rendered(text());
    const QSizeF size = image.deviceIndependentSize();
    const QRectF area = contentsRect();
    // The image keeps a pixel of margin left of the text.
    const qreal x =
        (alignment() & Qt::AlignHCenter) ? area.left() + (area.width() - size.width()) / 2 : area.left() - 1;
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    // On whole device pixels, so that the copy is exact.
    const qreal ratio = devicePixelRatioF();
    painter.drawImage(QPointF(std::round(x * ratio) / ratio, std::round(y * ratio) / ratio), image);
}

void PacedClickLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) rendered_.clear();
    QLabel::changeEvent(event);
}

void QtListBox::removeAt(std::int16_t index) {
    if (index < 0 || index >= w_->count()) return;
    delete w_->takeItem(index);
}

void QtListBox::clearSelection() {
    w_->clearSelection();
    w_->setCurrentRow(-1);
}

std::int16_t QtListBox::selectedIndex() const {
    const auto selected = w_->selectionModel()->selectedRows();
    return selected.isEmpty() ? std::int16_t{-1} : static_cast<std::int16_t>(selected.first().row());
}

std::string QtListBox::itemAt(std::int16_t index) const {
    const QListWidgetItem* item = w_->item(index);
    return item ? fromQt(item->text()) : std::string();
}

void WhiteButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown();
    const QColor edge = pressed ? QColor(0, 84, 153) : hasFocus() ? kFocusBlue : QColor(112, 112, 112);
    painter.fillRect(rect(), edge);
    const QRect face = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(face, pressed ? QColor(204, 228, 247) : QColor(Qt::white));
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(pressed ? face.translated(1, 1) : face, Qt::AlignCenter, text());
}

void QtTimer::setEnabled(bool enabled) {
    if (enabled && !t_->isActive()) t_->start();
    if (!enabled) t_->stop();
}

}  // namespace platform::qt
