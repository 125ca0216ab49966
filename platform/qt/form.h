#pragma once
// A window built from its description, on Qt widgets.

#include "platform/form_base.h"
#include "platform/qt/controls.h"

#include <QWidget>

#include <string_view>

namespace platform::qt {

// The top-level widget; tells its form when the user closes it.
class FormWidget : public QWidget {
public:
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override;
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
    void fitAndPlace();
    QObject* object(std::string_view name);

    FormWidget* widget_;  // deleted by Qt once control returns to the event loop
    double scale_ = 1.0;  // of the layout: 1 but where the window would not fit its screen
};

}  // namespace platform::qt
