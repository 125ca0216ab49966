#pragma once
// The real program on the real Win32 controls, under Wine: the App of the
// Windows exe, its windows built by the Win32 toolkit, driven by window
// messages as Windows delivers them and read back from the controls. The
// random generator is a fake, so that a test knows which name comes; the
// message box is Windows' own, answered by a timer of the test's thread
// while it waits; the download page goes to the real opener, whose
// ShellExecuteA this test program takes over in its import table.

#include "core/roster.h"
#include "forms/app.h"
#include "forms/build_settings.h"
#include "forms/layout.h"
#include "platform/win32/form.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_toolkit.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace win32test {

using platform::win32::narrow;
using platform::win32::wide;

// Runs the thread's messages for `ms` milliseconds, as the program's own
// loop does (dialog keys included).
void pump(DWORD ms);

// What Windows' message box, or its save dialog, showed while a click
// waited on it.
struct Box {
    std::string title;
    std::string text;
    HWND owner = nullptr;
    bool icon = false;   // shows an icon (the warning's, as the program asks for none other)
    bool yesNo = false;  // has the buttons 是 and 否 (IDYES, IDNO) in place of OK
    bool saveDialog = false;
    std::string folder, fileName;  // the save dialog's: where it opened, the name filled in
    RECT place{};                  // where it is on the screen
    RECT work{};                   // the work area of its monitor
};

// How each box that comes up is answered, in turn: the button pressed
// (IDOK, IDYES, IDNO); for a save dialog, the full path typed into its
// name box and saved, or "" to cancel it.
struct Answer {
    int button = IDOK;
    std::wstring savePath = {};
};

// The boxes shown while `action` ran, answered as `answers` say, and past
// them with OK (否 where a box asks; a save dialog: cancelled). `seen`, if
// given, looks at each box first, as it is on the screen.
std::vector<Box> answeringBoxes(const std::function<void()>& action, std::vector<Answer> answers = {},
                                std::function<void(HWND, const Box&)> seen = {});

// Every ShellExecuteA the program made while the test ran.
struct ShellCall {
    HWND owner;
    std::string operation, file, parameters, directory;
    bool parametersNull, directoryNull;
    int show;
    bool comReady;  // COM was initialised on the calling thread, single-threaded
};
std::vector<ShellCall>& shellCalls();
// Points the import of ShellExecuteA at the recorder; true once done.
bool recordShellExecute();
// Points this program's import of `function` at `replacement`; returns
// what it pointed at, or null where there is no such import.
void* replaceImport(const char* dll, const char* function, void* replacement);

// Hands every message sent to a window procedure of this thread to `seen`,
// while the object lives.
class SentMessages {
public:
    explicit SentMessages(std::function<void(const CWPSTRUCT&)> seen);
    ~SentMessages();
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam);
    static inline std::function<void(const CWPSTRUCT&)>* seen_ = nullptr;
    std::function<void(const CWPSTRUCT&)> mine_;
    HHOOK hook_;
};

// A folder of its own under the temporary folder, removed afterwards.
std::wstring freshFolder(const std::wstring& name);
void removeTree(const std::wstring& path);
std::string readFile(const std::wstring& path);  // the bytes; empty when there is no file
bool exists(const std::wstring& path);

class Program : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    platform::win32::Win32Form& main() { return static_cast<platform::win32::Win32Form&>(*app->mainForm()); }
    platform::win32::Win32Form& settings() { return static_cast<platform::win32::Win32Form&>(*app->settingsForm()); }
    HWND mainWindow() { return reinterpret_cast<HWND>(app->mainForm()->nativeHandle()); }
    HWND control(std::string_view role) { return main().controlWindow(role); }

    // A button pressed as a user's click reaches it, and a label clicked.
    void press(std::string_view role) { SendMessageW(control(role), BM_CLICK, 0, 0); }
    static void clickOn(HWND h) {
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    static std::string textOf(HWND h) { return platform::win32::windowText(h); }
    std::string shown() { return app->mainForm()->label(forms::role::kShownName).text(); }
    std::vector<std::string> winners();
    void select(int index) {
        SendMessageW(control(forms::role::kWinners), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    void typeSpeed(std::string_view text) { SetWindowTextW(control(forms::role::kSpeed), wide(text).c_str()); }

    std::unique_ptr<platform::Toolkit> toolkit = platform::win32::makeToolkit();
    fakes::Random random{{fakes::valueFor(1)}};
    std::unique_ptr<platform::UrlOpener> urls = platform::makeSystemUrlOpener();
    std::unique_ptr<forms::App> app;
    std::wstring folder;     // the program's folder
    std::wstring documents;  // the documents folder, for when that one cannot be written
    std::wstring listFile() { return folder + L"\\青禾中奖名单.txt"; }

protected:
    // The program's folder for the test of this name, made afresh: under
    // the temporary folder, unless a test puts it elsewhere.
    virtual std::wstring makeFolder(const std::wstring& name) { return freshFolder(L"抽签-" + name); }
};

}  // namespace win32test
