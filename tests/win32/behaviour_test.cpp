// The table of the program's behaviours (tests/behaviour/) on the Windows
// program's own code under Wine: its real controls, driven by the window
// messages a user's mouse and keyboard give them, the shown name read from
// its paints (WM_DRAWITEM), Windows' own message boxes answered with OK.

#include "core/export.h"
#include "tests/behaviour/table.h"
#include "tests/win32/program.h"

namespace win32test {
namespace {

namespace role = forms::role;

LPARAM middleOf(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return MAKELPARAM(r.right / 2, r.bottom / 2);
}

void CALLBACK quitAnyway(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(1); }

// The Win32 test program's fixture, with the table's driver over it.
class Behaviour : public Program, public behaviour::Driver, public testing::WithParamInterface<behaviour::Row> {
public:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 936u) << "the tests run in a Simplified Chinese locale";
        Program::SetUp();
        label_ = control(role::kShownName);
        recordShellExecute();
        shellCalls().clear();
        paints_ = std::make_unique<SentMessages>([this](const CWPSTRUCT& m) {
            if (m.message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)->hwndItem == label_)
                painted_.push_back(platform::win32::windowText(label_));
        });
        pump(50);
    }

    void TearDown() override {
        paints_.reset();
        Program::TearDown();
    }

    fakes::Random& random() override { return Program::random; }
    void press(std::string_view role) override {
        answer([&] { SendMessageW(control(role), BM_CLICK, 0, 0); });
    }
    void clickShownName() override {
        answer([&] {
            SendMessageW(label_, WM_LBUTTONDOWN, MK_LBUTTON, middleOf(label_));
            SendMessageW(label_, WM_LBUTTONUP, 0, middleOf(label_));
        });
    }
    // As Windows delivers one to a class with double clicks: the second
    // press comes as WM_LBUTTONDBLCLK.
    void doubleClickShownName() override {
        answer([&] {
            SendMessageW(label_, WM_LBUTTONDOWN, MK_LBUTTON, middleOf(label_));
            SendMessageW(label_, WM_LBUTTONUP, 0, middleOf(label_));
            SendMessageW(label_, WM_LBUTTONDBLCLK, MK_LBUTTON, middleOf(label_));
            SendMessageW(label_, WM_LBUTTONUP, 0, middleOf(label_));
        });
    }
    void rightClickShownName() override {
        answer([&] {
            SendMessageW(label_, WM_RBUTTONDOWN, MK_RBUTTON, middleOf(label_));
            SendMessageW(label_, WM_RBUTTONUP, 0, middleOf(label_));
        });
    }
    // The release comes to the label, which took the mouse at the press,
    // at a point off it.
    void pressShownNameReleaseOff() override {
        answer([&] {
            SendMessageW(label_, WM_LBUTTONDOWN, MK_LBUTTON, middleOf(label_));
            RECT r;
            GetClientRect(label_, &r);
            SendMessageW(label_, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 20, r.bottom + 20));
        });
    }
    // Posted to the focused control and taken through the program's own
    // kind of loop, where the dialog keys are handled.
    // The number pad's Enter is VK_RETURN with the extended-key bit.
    void keyInSettings(behaviour::Key key) override { this->key(key); }
    void key(behaviour::Key key) override {
        using behaviour::Key;
        const WPARAM vk = key == Key::Tab ? VK_TAB : key == Key::Space ? VK_SPACE : VK_RETURN;
        const LPARAM extended = key == Key::KeypadEnter ? LPARAM{1} << 24 : 0;
        const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16 | extended;
        HWND to = GetFocus();
        answer([&] {
            PostMessageW(to, WM_KEYDOWN, vk, scan | 1);
            PostMessageW(to, WM_KEYUP, vk, scan | 1 | (LPARAM{3} << 30));
            pump(30);
        });
    }
    void focus(std::string_view role) override { app->mainForm()->setFocus(role); }
    // Typed as characters over the box's whole text (a backspace for none).
    void typeSpeed(std::string_view text) override {
        HWND box = control(role::kSpeed);
        SendMessageW(box, EM_SETSEL, 0, -1);
        SendMessageW(box, WM_CHAR, VK_BACK, 1);
        for (const wchar_t c : wide(text)) SendMessageW(box, WM_CHAR, c, 1);
    }
    void selectEntry(int index) override {
        HWND list = control(role::kWinners);
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
    }
    void wait(int milliseconds) override {
        answer([&] { pump(static_cast<DWORD>(milliseconds)); });
    }

    std::vector<std::string> painted() override { return painted_; }
    std::string caption(std::string_view role) override { return Program::textOf(control(role)); }
    std::string speedText() override { return Program::textOf(control(role::kSpeed)); }
    std::string mainTitle() override { return Program::textOf(mainWindow()); }
    std::vector<std::string> entries() override {
        std::vector<std::string> items;
        HWND list = control(role::kWinners);
        const auto n = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (WPARAM i = 0; static_cast<LRESULT>(i) < n; ++i) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(
                static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            items.push_back(narrow(text));
        }
        return items;
    }
    int selectedEntry() override {
        const auto i = SendMessageW(control(role::kWinners), LB_GETCURSEL, 0, 0);
        return i == LB_ERR ? -1 : static_cast<int>(i);
    }
    std::string focused() override {
        HWND focus = GetFocus();
        for (const platform::Control& c : forms::mainWindow().controls)
            if (c.kind != platform::ControlKind::Timer && control(c.name) == focus) return std::string(c.name);
        return {};
    }
    std::string focusedInSettings() override {
        if (!app->settingsForm()) return {};
        HWND focus = GetFocus();
        for (const platform::Control& c : forms::settingsWindow().controls)
            if (settings().controlWindow(c.name) == focus) return std::string(c.name);
        return {};
    }
    int pagesOpened() override { return static_cast<int>(shellCalls().size()); }
    int timerInterval() override { return app->mainForm()->timer(role::kRollingTimer).interval(); }
    bool timerRunning() override { return app->mainForm()->timer(role::kRollingTimer).enabled(); }

    std::optional<std::string> listFile() override {
        if (!exists(Program::listFile())) return std::nullopt;
        return readFile(Program::listFile());
    }
    void blockListFile() override { CreateDirectoryW(Program::listFile().c_str(), nullptr); }
    std::string programFolder() override { return narrow(folder); }
    // Windows' own conversion to code page 936, not the program's.
    std::string ansi(std::string_view text) override {
        const std::wstring w = wide(text);
        std::string bytes(w.size() * 2, '\0');
        bytes.resize(
            static_cast<std::size_t>(WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), bytes.data(),
                                                         static_cast<int>(bytes.size()), nullptr, nullptr)));
        return bytes;
    }
    std::vector<behaviour::Box> boxes() override { return boxes_; }

    int settingsWindowsShown() override {
        int shown = 0;
        for (HWND w = FindWindowExW(nullptr, nullptr, L"QingheForm", nullptr); w;
             w = FindWindowExW(nullptr, w, L"QingheForm", nullptr))
            shown += w != mainWindow() && IsWindowVisible(w);
        return shown;
    }
    bool settingsLoaded() override { return app->settingsForm() != nullptr; }
    std::string settingsVersion() override { return Program::textOf(settings().controlWindow(role::kVersionLabel)); }
    void closeSettings() override {
        SendMessageW(reinterpret_cast<HWND>(app->settingsForm()->nativeHandle()), WM_SYSCOMMAND, SC_CLOSE, 0);
        pump(20);
    }

    // The click or the close box posted, and the program's own loop run
    // until it quits; a safety net ends it otherwise.
    bool leave(bool byCloseBox) override {
        HWND main = mainWindow();
        if (byCloseBox)
            PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageW(control(role::kLeave), BM_CLICK, 0, 0);
        const UINT_PTR safetyNet = SetTimer(nullptr, 0, 5000, quitAnyway);
        const bool quit = toolkit->run() == 0;
        KillTimer(nullptr, safetyNet);
        paints_.reset();
        return quit && !app->mainForm() && !app->settingsForm() && !IsWindow(main) &&
               !FindWindowExW(nullptr, nullptr, L"QingheForm", nullptr);
    }

protected:
    // On the system drive, as a teacher's folder is, not under the
    // temporary folder, which is no place for the list.
    std::wstring makeFolder(const std::wstring&) override {
        CreateDirectoryW(L"C:\\抽签测试", nullptr);
        const std::wstring path = L"C:\\抽签测试\\" + wide(GetParam().name);
        removeTree(path);
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }

private:
    // Boxes shown while `action` runs are answered, and kept.
    void answer(const std::function<void()>& action) {
        for (Box& b : answeringBoxes(action)) boxes_.push_back({b.text, b.title});
    }

    HWND label_ = nullptr;
    std::vector<std::string> painted_;
    std::unique_ptr<SentMessages> paints_;
    std::vector<behaviour::Box> boxes_;
};

TEST_P(Behaviour, OnWin32) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Table, Behaviour, testing::ValuesIn(behaviour::rows()), behaviour::rowName);

}  // namespace
}  // namespace win32test
