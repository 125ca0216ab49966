#pragma once
// The platform controls on Qt widgets.

#include "platform/platform.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace platform::qt {

inline QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The program's icon, at every size it is drawn in.
QIcon appIcon();

// A label that reports a click of the left mouse button released over it.
// The second click of a double click is no click of its own, as on Windows:
// a double click on the shown name adds it once.
// Text over 64 device pixels it paints from a cache of rendered texts: Qt
// draws such glyphs from their outlines at every paint, and the shown name
// is 96 pixels and repaints at every tick of the rolling draw, always with
// one of the same 43 names. So each is rendered once, from the font
// engine's own coverage maps, and then copied. Smaller text QLabel paints.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent);
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A text as rendered: the box it is laid out in, and the part of the box
    // that holds ink, with where that part sits in the box.
    struct Rendered {
        qreal ratio = 0;  // device pixels a pixel
        QSizeF size;
        QImage ink;
        QPointF inkAt;
    };

    bool cached() const;
    const Rendered& rendered(const QString& text);
    const QImage& expandGrey(const QImage& grey);

    bool secondOfDoubleClick_ = false;  // the button went down as a double click
    std::map<QString, Rendered> rendered_;
    // The shown text in the screen's format, when kept in grey: an image
    // over a buffer kept from paint to paint.
    std::vector<QRgb> frameBuffer_;
    QImage frame_;
};

class FormWidget;

class QtLabel final : public Label {
public:
    QtLabel(ClickLabel* widget, FormWidget* form) : w_(widget), form_(form) {}
    std::string text() const override { return fromQt(w_->text()); }
    void setText(std::string_view text) override;

private:
    ClickLabel* w_;
    FormWidget* form_;
};

class QtButton final : public Button {
public:
    explicit QtButton(QPushButton* widget) : w_(widget) {}
    std::string caption() const override { return fromQt(w_->text()); }
    void setCaption(std::string_view caption) override {
        w_->setText(toQt(caption));
        w_->setAccessibleName(w_->text());
    }

private:
    QPushButton* w_;
};

class QtTextBox final : public TextBox {
public:
    explicit QtTextBox(QLineEdit* widget) : w_(widget) {}
    std::string text() const override { return fromQt(w_->text()); }

private:
    QLineEdit* w_;
};

class QtListBox final : public ListBox {
public:
    explicit QtListBox(QListWidget* widget) : w_(widget) {}
    void append(std::string_view text) override;
    void removeAt(std::int16_t index) override;
    void clear() override { w_->clear(); }
    std::int16_t selectedIndex() const override;
    std::int16_t count() const override { return static_cast<std::int16_t>(w_->count()); }
    std::string itemAt(std::int16_t index) const override;

private:
    QListWidget* w_;
};

class QtTimer final : public Timer {
public:
    explicit QtTimer(QTimer* timer) : t_(timer) {}
    void setInterval(std::int32_t milliseconds) override { t_->setInterval(milliseconds < 0 ? 0 : milliseconds); }
    std::int32_t interval() const override { return t_->interval(); }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return t_->isActive(); }

private:
    QTimer* t_;
};

}  // namespace platform::qt
