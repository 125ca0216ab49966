#pragma once
// A window built from its description, on Qt widgets.

#include "platform/form_base.h"
#include "platform/qt/controls.h"

#include <QScreen>
#include <QWidget>

#include <memory>
#include <optional>

#include <string_view>

namespace platform::qt {

// The top-level widget; tells its form when the user closes it, and when
// its frame may have changed: a window manager frames a window before it
// first shows it, and may do so without moving the client area.
class FormWidget : public QWidget {
public:
    std::function<void()> closed;
    std::function<void()> mayBeFramed;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

class QtForm final : public FormBase {
public:
    explicit QtForm(const Window& description);
    ~QtForm() override;

    void onClose(std::function<void()> handler) override;

    void show() override;
    void setTitle(std::string_view title) override;
    void setFocus(std::string_view control) override;
    std::uintptr_t nativeHandle() override;

private:
    QObject* build(const Control& control);
    void layOut(double scale);
    QSize frameExtra() const;
    enum class From { WhereItIs, WhereItWasShown };
    void fitAndPlace(QPoint from);
    void fitAgainSoon(From from);
    void watchScreen(QScreen* screen);
    QObject* object(std::string_view name);

    FormWidget* widget_;  // deleted by Qt once control returns to the event loop
    double scale_ = 1.0;  // of the layout: 1 but where the window would not fit its screen
    QSize allowedFrame_;  // what the last fit allowed for the frame
    QPoint shownAt_;      // where the frame's top left was before show() fitted it
    // The screens' signals and the fit they set off reach this form through
    // it, and stop with it.
    std::unique_ptr<QObject> screenWatch_;
    std::optional<From> fitPending_;
};

}  // namespace platform::qt
