#pragma once
// The platform controls on Qt widgets.

#include "platform/form_base.h"
#include "platform/paint_pace.h"
#include "platform/platform.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>

namespace platform::qt {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The program's icon, at every size it is drawn in.
QIcon appIcon();

// How long a change of a label's text waits at most for its paint: changes
// are painted at most 30 times a second, or once a frame on a slower screen.
int textPaceMilliseconds(const QScreen* screen);

// A label that reports a click of the left mouse button released over it,
// and paints changes of its text at a pace (below).
// The second click of a double click is no click of its own, as on Windows:
// a double click on the shown name adds it once.
//
// Its text is set through setShownText() and painted by the rule of
// PaintPace (paint_pace.h), every textPaceMilliseconds() at most while paced:
// QLabel's text is the text painted last.
//
// Text over 64 device pixels, the shown name's, Qt fills from its glyphs'
// outlines at every paint. Such a text is rendered once, the first time it
// shows, and each paint copies that image. Smaller text QLabel paints.
class PacedClickLabel : public QLabel {
public:
    // A link takes the focus by Tab or a click, shows a frame in the
    // buttons' focus blue while it has it, and opens on Enter or the space
    // bar as on a click. A live label tells screen readers its text at
    // announce(). Screen readers know both for what they are
    // (accessible.h), which Qt settles the first time it is asked, as the
    // text is first set: so they are given here, before the text.
    PacedClickLabel(const QString& text, QWidget* parent, bool link = false, bool live = false);
    std::function<void()> clicked;

    void setShownText(const QString& text);
    void setPaced(bool paced);

    bool isLink() const { return link_; }
    bool isLive() const { return live_; }
    void announce();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool cached() const;
    const QImage& rendered(const QString& text);
    void paintNow();
    void periodEnded();
    std::uint32_t now() const;

    void paintFocusFrame();

    bool secondOfDoubleClick_ = false;  // the button went down as a double click
    bool link_ = false;
    bool live_ = false;
    PaintPace pace_;
    QElapsedTimer clock_;  // the pace's clock
    QTimer timer_;         // the pace's timer: one period from a change painted at once
    std::map<QString, QImage> rendered_;
};

class QtLabel final : public Label {
public:
    explicit QtLabel(PacedClickLabel* widget) : w_(widget) {}
    std::string text() const override { return fromQt(w_->text()); }
    void setText(std::string_view text) override { w_->setShownText(toQt(text)); }
    void setPaced(bool paced) override { w_->setPaced(paced); }
    void announce() override { w_->announce(); }

private:
    PacedClickLabel* w_;
};

// A push button painted by the program: a white face in a grey edge, the
// edge blue while it has the focus, a blue face while pressed, and the
// caption in its font. Qt's styles paint the face off the palette (Fusion
// as a grey-blue gradient); a style sheet would do the same at the cost of
// a style object beside every button.
class WhiteButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class QtButton final : public Button {
public:
    explicit QtButton(QPushButton* widget) : w_(widget) {}
    std::string caption() const override { return fromQt(w_->text()); }
    void setCaption(std::string_view caption) override { w_->setText(toQt(caption)); }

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
    void append(std::string_view text) override { w_->addItem(toQt(text)); }
    void removeAt(std::int16_t index) override;
    void clear() override { w_->clear(); }
    std::int16_t selectedIndex() const override;
    void clearSelection() override;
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
