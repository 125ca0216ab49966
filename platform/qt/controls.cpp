#include "platform/qt/controls.h"

#include <QMouseEvent>

#include <limits>

namespace platform::qt {

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/qinghe/icon/qinghe-%1.png").arg(size), QSize(size, size));
    return icon;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (auto handler = clicked) handler();  // a copy: the handler may unload the window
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
