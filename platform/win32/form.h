#pragma once
// A window built from its description, on plain Win32 controls.

#include "platform/form_base.h"

#include <windows.h>
#undef MessageBox  // windows.h's name for MessageBoxW; the program has a class of that name

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::win32 {

class Win32Form final : public FormBase {
public:
    explicit Win32Form(const Window& description);
    ~Win32Form() override;

    void onEvent(std::string_view control, std::function<void()> handler) override;
    void onClose(std::function<void()> handler) override;

    void show() override;
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setFocus(std::string_view control) override;
    std::uintptr_t nativeHandle() override { return reinterpret_cast<std::uintptr_t>(hwnd_); }

    // Messages of the window and its controls, from the window procedure.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Entry {
        const Control* control = nullptr;
        HWND hwnd = nullptr;  // none for timers
        int id = 0;
        HFONT font = nullptr;
        std::function<void()> handler;
    };
    Entry& entry(std::string_view name);
    Entry* byId(int id);
    void layout(UINT dpi);  // places every control and sets its font for the window's DPI
    void run(Entry& e);
    void drawLabel(const Entry& e, const DRAWITEMSTRUCT& item);

    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    HFONT windowFont_ = nullptr;
    std::vector<Entry> controls_;  // in tab order
    std::function<void()> closed_;
};

}  // namespace platform::win32
