#include "platform/win32/form.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_toolkit.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>

namespace platform::win32 {
namespace {

// The system's own message box: its button reads "确定" on Chinese Windows.
// It is owned by the window whose button asked for it: the active window
// may be none at all by the time a slow write has ended, and a box without
// an owner can open behind the program's window.
class Win32MessageBox final : public MessageBox {
public:
    void show(std::string_view text, std::string_view title, BoxKind kind, std::uintptr_t owner) override {
        const UINT icon = kind == BoxKind::Warning ? MB_ICONWARNING : 0u;
        MessageBoxW(reinterpret_cast<HWND>(owner), wide(text).c_str(), wide(title).c_str(), MB_OK | icon);
    }
    // The buttons read "是" and "否" on Chinese Windows; the box has no
    // close button of its own, and Esc does nothing in it.
    bool ask(std::string_view text, std::string_view title, std::uintptr_t owner) override {
        return MessageBoxW(reinterpret_cast<HWND>(owner), wide(text).c_str(), wide(title).c_str(),
                           MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    // The common dialog, with the name filled in and the folder it opens
    // in; it asks before a file there is replaced.
    std::optional<std::string> chooseSavePath(std::string_view folder, std::string_view fileName,
                                              std::uintptr_t owner) override {
        std::wstring file = wide(fileName);
        file.resize(32768);  // the buffer holds the chosen path, up to the longest the system takes
        const std::wstring initial = wide(folder);
        const std::wstring title = wide("保存中奖名单");
        static constexpr wchar_t kFilter[] = L"\x6587\x672c\x6587\x4ef6 (*.txt)\0*.txt\0";
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = reinterpret_cast<HWND>(owner);
        dialog.lpstrFilter = kFilter;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
        dialog.lpstrTitle = title.c_str();
        dialog.lpstrDefExt = L"txt";
        dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        if (!GetSaveFileNameW(&dialog)) return std::nullopt;
        file.resize(file.find(L'\0'));
        return narrow(file);
    }
};

class Win32Toolkit final : public Toolkit {
public:
    // COM on the user-interface thread, in the apartment the shell asks for
    // (ShellExecute): the labels' annotations for screen readers come from
    // it (accessibility.h). Where it cannot start, they are left out.
    Win32Toolkit() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    std::unique_ptr<Form> load(const Window& description) override { return std::make_unique<Win32Form>(description); }
    MessageBox& messageBox() override { return messageBox_; }

    // The program's loop, one message at a time (dispatchMessage).
    int run() override {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) dispatchMessage(msg);
        return static_cast<int>(msg.wParam);
    }
    void quit() override { PostQuitMessage(0); }

private:
    Win32MessageBox messageBox_;
};

}  // namespace

void dispatchMessage(MSG& msg) {
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (top && IsDialogMessageW(top, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

std::unique_ptr<Toolkit> makeToolkit() { return std::make_unique<Win32Toolkit>(); }

}  // namespace platform::win32
