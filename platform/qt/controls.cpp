#include "platform/qt/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QImageReader>
#include <QPixmap>

#include <cmath>
#include <limits>

namespace platform::qt {

// Only the sizes a title bar, task bar or window switcher asks for: every
// size given is decoded and handed to the window system when a window opens.
// Read as PNG outright, so Qt does not load its other image-format plugins to
// find out what the files are.
QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QImageReader reader(QStringLiteral(":/qinghe/icon/qinghe-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (auto handler = clicked) handler();  // a copy: the handler may unload the window
}

void ClickLabel::paintEvent(QPaintEvent*) {
    const QString current = text();
    if (current.isEmpty()) return;  // the background is filled already
    const qreal ratio = devicePixelRatioF();
    auto it = rendered_.find(current);
    if (it == rendered_.end() || it->second.devicePixelRatio() != ratio) {
        if (rendered_.size() >= 64) rendered_.clear();  // the roster and a few captions fit with room to spare
        const QFontMetricsF metrics(font());
        const QSizeF size(metrics.horizontalAdvance(current) + 2, metrics.height());
        QImage image((size * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        const QColor ink = palette().color(foregroundRole());
        const QColor paper = palette().color(backgroundRole());
        image.fill(paper);
        {
            QPainter painter(&image);
            painter.setFont(font());
            painter.setPen(ink);
            painter.drawText(QRectF(QPointF(1, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, current);
        }
        // Black on white needs one byte a pixel, not four.
        const bool grey = ink.red() == ink.green() && ink.green() == ink.blue() && paper.red() == paper.green() &&
                          paper.green() == paper.blue();
        if (grey) image.convertTo(QImage::Format_Grayscale8);
        it = rendered_.insert_or_assign(current, std::move(image)).first;
    }
    const QRectF area = contentsRect();
    const QSizeF size = it->second.deviceIndependentSize();
    const qreal x = (alignment() & Qt::AlignHCenter) ? area.left() + (area.width() - size.width()) / 2 : area.left();
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    QPainter painter(this);
    painter.drawImage(QPointF(std::round(x * ratio) / ratio, std::round(y * ratio) / ratio), it->second);
}

void ClickLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) rendered_.clear();
    QLabel::changeEvent(event);
}

// The list holds at most as many entries as a 16-bit count can number.
void QtListBox::append(std::string_view text) {
    if (w_->count() >= std::numeric_limits<std::int16_t>::max()) return;
    w_->addItem(toQt(text));
}

// After a removal nothing is selected, so a second press of "删除选中" does
// not take away an entry the user never chose.
void QtListBox::removeAt(std::int16_t index) {
    if (index < 0 || index >= w_->count()) return;
    delete w_->takeItem(index);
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

void QtTimer::setEnabled(bool enabled) {
    if (enabled && !t_->isActive()) t_->start();
    if (!enabled) t_->stop();
}

}  // namespace platform::qt
