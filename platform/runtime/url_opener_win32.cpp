// Opening a web page on Windows: the shell's "open" verb, which starts the
// default browser. Every text goes to the shell in the ANSI code page.

#include "platform/platform.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace platform {
namespace {

class ShellUrlOpener final : public UrlOpener {
public:
    // Where the page cannot be opened the shell says so in a box of its
    // own, so its answer is not looked at, and `onFailure` never runs.
    void open(std::uintptr_t ownerWindow, std::string_view address, std::function<void()>) override {
        const auto file = toCodePage(address, CodePage::Ansi);
        if (!file) return;
        // The shell may hand the request to an extension that needs COM on
        // this thread, as its documentation asks. Once, for the program's
        // life: the thread is the user interface's, which lives as long.
        static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        (void)com;
        ShellExecuteA(reinterpret_cast<HWND>(ownerWindow), "open", file->c_str(), "", "", SW_SHOWNORMAL);
    }
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<ShellUrlOpener>(); }

}  // namespace platform
