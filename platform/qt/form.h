#pragma once
// A window built from its description, on Qt widgets.

#include "platform/platform.h"
#include "platform/qt/controls.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

namespace platform::qt {

// How long a frame of this screen lasts: its refresh rate, or 60 Hz when the
// screen reports none that makes sense.
qint64 frameNanoseconds(const QScreen* screen);

// How often, at most, changes of a label's text are painted: 30 times a
// second, or once a frame on a slower screen.
qint64 textPaceNanoseconds(const QScreen* screen);

// The top-level widget; tells its form when the user closes it, and paints
// at most once a screen refresh. The rolling draw changes the shown name up
// to every 10 ms, faster than a screen shows frames, and far faster than
// anyone reads a name: changes of a label's text are painted at most 30
// times a second, which keeps the machine quiet while names roll. Every tick
// still draws a name, and the latest always reaches the screen. A change
// after a quiet spell paints at once; changes that come sooner are painted
// together, showing the latest, once the paint is due: with the first change
// after that, or half a frame later when no change comes.
class FormWidget : public QWidget {
public:
    FormWidget();
    std::function<void()> closed;

    // A label's text changed. A paint waiting for its turn is done now when
    // it is due: changes that come steadily, such as the rolling draw's, then
    // carry their own paints and the window needs no wake-ups of its own
    // between them.
    void textChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    qint64 paceNanoseconds() const;
    void paintNow();

    QElapsedTimer sinceFrame_;
    QTimer nextFrame_;
    bool textChanged_ = false;  // since the last paint
};

class QtForm final : public Form {
public:
    explicit QtForm(const Window& description);
    ~QtForm() override;

    Label& label(std::string_view name) override;
    Button& button(std::string_view name) override;
    TextBox& textBox(std::string_view name) override;
    ListBox& listBox(std::string_view name) override;
    Timer& timer(std::string_view name) override;

    void onEvent(std::string_view control, std::function<void()> handler) override;
    void onClose(std::function<void()> handler) override;

    void show() override;
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setFocus(std::string_view control) override;
    std::uintptr_t nativeHandle() override;

private:
    struct Entry {
        ControlKind kind = ControlKind::Label;
        QObject* object = nullptr;
        std::unique_ptr<Label> label;
        std::unique_ptr<Button> button;
        std::unique_ptr<TextBox> textBox;
        std::unique_ptr<ListBox> listBox;
        std::unique_ptr<Timer> timer;
    };
    Entry& entry(std::string_view name, ControlKind kind);
    void build(const Control& control);

    FormWidget* widget_;  // deleted by Qt once control returns to the event loop
    std::map<std::string, Entry, std::less<>> controls_;
};

}  // namespace platform::qt
