// The Windows program through its own code, where it is the Win32 code's
// own: the label's paints on the system's timer, the list box's limit, the
// list file's attributes and failures on Windows' files, and the download
// link through the shell, all on the real Win32 controls. What a teacher
// does on both programs is the table's (behaviour_test.cpp).

#include "core/winners.h"
#include "platform/runtime/file_win32.h"
#include "tests/win32/program.h"

#include <algorithm>

namespace win32test {
namespace {

using forms::role::kAddShownName;
using forms::role::kDraw;
using forms::role::kExport;
using forms::role::kShownName;
using forms::role::kStartStop;

std::string entry(int k) { return std::string(core::kRoster[static_cast<std::size_t>(k - 1)]); }

// Every paint of one control, with the text its window held as it painted.
struct PaintLog {
    explicit PaintLog(HWND control)
        : hook([this, control](const CWPSTRUCT& m) {
              if (m.message != WM_DRAWITEM) return;
              if (reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)->hwndItem == control)
                  painted.emplace_back(GetTickCount(), Program::textOf(control));
          }) {}
    std::vector<std::pair<DWORD, std::string>> painted;  // when, what
    SentMessages hook;
};

using Win32Drawing = Program;

// A STATIC that takes a new text as Windows may: stored, and its rectangle
// invalidated for a later WM_PAINT, not painted at once as Wine's is.
WNDPROC staticBelow = nullptr;
LRESULT CALLBACK invalidatingStatic(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SETTEXT) return CallWindowProcW(staticBelow, h, message, wParam, lParam);
    const LRESULT result = DefWindowProcW(h, message, wParam, lParam);
    InvalidateRect(h, nullptr, FALSE);
    return result;
}

// Whichever way the STATIC repaints for a new text, the shown name is
// painted before the draw returns, and the paint is the drawn name.
TEST_F(Win32Drawing, TheNameIsPaintedAtOnceWhereTheStaticOnlyInvalidates) {
    HWND label = control(kShownName);
    PaintLog paints(label);
    random.values = {fakes::valueFor(5)};
    press(kDraw);
    ASSERT_EQ(paints.painted.size(), 1u) << "Wine's STATIC paints as its text is set";
    EXPECT_EQ(paints.painted.back().second, entry(5));

    staticBelow = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&invalidatingStatic)));
    random.values = {fakes::valueFor(6)};
    press(kDraw);
    SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(staticBelow));
    ASSERT_EQ(paints.painted.size(), 2u) << "painted before the draw returned";
    EXPECT_EQ(paints.painted.back().second, entry(6));
}

// While names roll on the system's WM_TIMER, the label paints at most
// kTextPaintsPerSecond times in any second, follows the names all the same,
// and ends on the name its window holds.
TEST_F(Win32Drawing, WhileRollingTheLabelPaintsAtMostThirtyTimesASecond) {
    random.values = {fakes::valueFor(1), fakes::valueFor(2), fakes::valueFor(3), fakes::valueFor(4)};
    random.cycle = true;
    random.logging = false;
    PaintLog paints(control(kShownName));

    typeSpeed("10");
    press(kStartStop);
    pump(1000);
    press(kStartStop);
    pump(100);
    EXPECT_GE(random.reseeds, 40) << "draws 10 ms apart";
    const auto& p = paints.painted;
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back().second, textOf(control(kShownName)));
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto within = std::count_if(p.begin() + static_cast<long>(i), p.end(),
                                          [&](const auto& q) { return q.first - p[i].first < 1000; });
        EXPECT_LE(within, platform::kTextPaintsPerSecond + 1) << "paints within a second of paint " << i;
    }
    EXPECT_GE(p.size(), 10u) << "the label follows the names while they roll";
}

using Win32Winners = Program;

TEST_F(Win32Winners, TheListStopsAt32767Entries) {
    HWND list = control(forms::role::kWinners);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);  // filled fast; the list box is still the real one
    SendMessageW(list, LB_INITSTORAGE, core::kMaxWinners, core::kMaxWinners * 4);
    for (int i = 0; i < core::kMaxWinners - 1; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    press(kDraw);
    press(kAddShownName);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), core::kMaxWinners);
    press(kAddShownName);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), core::kMaxWinners) << "no entry past the 16-bit count";
}

using Win32Export = Program;

// The bytes Windows' own converter gives for these lines in code page 936.
std::string gbk(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        const std::wstring w = wide(line);
        std::string bytes(w.size() * 2, '\0');
        bytes.resize(
            static_cast<std::size_t>(WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), bytes.data(),
                                                         static_cast<int>(bytes.size()), nullptr, nullptr)));
        out += bytes + "\r\n";
    }
    return out;
}

// A hidden (or system) list file stays so, as it does when an editor saves it.
TEST_F(Win32Export, AHiddenListFileStaysHidden) {
    press(kDraw);
    press(kAddShownName);
    answeringBoxes([&] { press(kExport); });
    ASSERT_TRUE(SetFileAttributesW(listFile().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    press(kAddShownName);
    const auto boxes = answeringBoxes([&] { press(kExport); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "导出完毕");
    EXPECT_EQ(readFile(listFile()), gbk({entry(1), entry(1)}));
    const DWORD attributes = GetFileAttributesW(listFile().c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
}

// Each way an export can fail here shows its own sentence in the 提示 box,
// and an old list file keeps its contents.
TEST_F(Win32Export, EachFailureHasItsOwnBoxAndKeepsTheOldFile) {
    press(kDraw);
    press(kAddShownName);
    struct Case {
        const char* what;
        std::function<void()> setUp, tearDown;
        const char* sentence;
    };
    HANDLE held = INVALID_HANDLE_VALUE;
    const std::string old = "old list\r\n";
    const auto writeOld = [&] {
        HANDLE f = CreateFileW(listFile().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(f, old.data(), static_cast<DWORD>(old.size()), &n, nullptr);
        CloseHandle(f);
    };
    const std::vector<Case> cases = {
        {"read-only file",
         [&] {
             writeOld();
             SetFileAttributesW(listFile().c_str(), FILE_ATTRIBUTE_READONLY);
         },
         [&] { SetFileAttributesW(listFile().c_str(), FILE_ATTRIBUTE_NORMAL); }, "名单文件是只读的"},
        {"open in another program",
         [&] {
             writeOld();
             held = CreateFileW(listFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [&] { CloseHandle(held); }, "名单文件正在另一个程序里打开着"},
        {"a folder of its name",
         [&] {
             DeleteFileW(listFile().c_str());
             CreateDirectoryW(listFile().c_str(), nullptr);
         },
         [&] { RemoveDirectoryW(listFile().c_str()); }, "中有一个名为“青禾中奖名单.txt”的文件夹"},
    };
    for (const Case& c : cases) {
        c.setUp();
        const bool hadFile = (GetFileAttributesW(listFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0;
        const auto boxes = answeringBoxes([&] { press(kExport); });
        // The failure, whose offer of another place the answer declines,
        // then the box that says the list was not saved.
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        EXPECT_EQ(boxes[0].title, "提示") << c.what;
        EXPECT_NE(boxes[0].text.find("\n窗口里的名单还在，没有丢失。\n"), std::string::npos) << c.what;
        EXPECT_EQ(boxes[1].text.rfind("名单没有导出。", 0), 0u) << c.what << ": " << boxes[1].text;
        EXPECT_NE(boxes[0].text.find(c.sentence), std::string::npos) << c.what << ": " << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("导出完毕"), std::string::npos) << c.what;
        if (hadFile) {
            // Not after a refusal because of the read-only mark, where it goes without saying.
            if (std::string_view(c.what) != "read-only file") {
                EXPECT_NE(boxes[0].text.find("原有的名单文件保持不变"), std::string::npos) << c.what;
            }
            EXPECT_EQ(readFile(listFile()), old) << c.what;
        }
        c.tearDown();
    }
}

// Near MAX_PATH: Wine would take any length, Windows none over 259
// characters, so the program says so itself.
TEST_F(Win32Export, AListFilePathTooLongForWindowsGetsItsOwnSentence) {
    std::wstring deep = folder;
    while (deep.size() + 1 + 10 <= 259) {  // "\青禾中奖名单.txt" is 11 characters
        deep += L"\\" + std::wstring(40, L'd');
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    app.reset();
    app = std::make_unique<forms::App>(*toolkit,
                                       forms::Services{random, toolkit->messageBox(), *urls, {narrow(deep), {}}});
    app->start();
    press(kDraw);
    press(kAddShownName);
    const auto boxes = answeringBoxes([&] { press(kExport); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("的路径太长"), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(exists(deep + L"\\青禾中奖名单.txt"));
}

TEST_F(Win32Export, ATemporaryFileLeftByAKilledExportIsRemovedAtTheNext) {
    const std::wstring leftover = folder + L"\\~qh3a7.tmp";
    const std::wstring notOurs = folder + L"\\~qhnotes.tmp";
    for (const auto& path : {leftover, notOurs}) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        // Left an hour ago: one just written may be another copy's, about to be put in place.
        FILETIME written;
        GetSystemTimeAsFileTime(&written);
        ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
        t.QuadPart -= 3600ull * 10'000'000;
        written = {t.LowPart, t.HighPart};
        SetFileTime(f, nullptr, nullptr, &written);
        CloseHandle(f);
    }
    press(kDraw);
    press(kAddShownName);
    answeringBoxes([&] { press(kExport); });
    EXPECT_FALSE(exists(leftover));
    EXPECT_TRUE(exists(notOurs)) << "only the program's own temporary names go";
    // Nothing of the export's own is left beside the list.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\~qh???.tmp").c_str(), &found);
    int left = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do left += platform::win32::isTemporaryName(found.cFileName) ? 1 : 0;
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(left, 0);
}

using Win32Settings = Program;

// One ShellExecuteA a click on "点击下载": the address itself as the file,
// with "open", empty texts (not null) and SW_SHOWNORMAL, owned by the
// settings window; no command shell between.
TEST_F(Win32Settings, EachClickOnTheLinkAsksTheShellOnceToOpenThePage) {
    ASSERT_TRUE(recordShellExecute());
    press(forms::role::kOpenSettings);
    ASSERT_NE(app->settingsForm(), nullptr);
    HWND link = settings().controlWindow(forms::role::kDownloadLink);
    clickOn(link);
    ASSERT_EQ(shellCalls().size(), 1u);
    const ShellCall& call = shellCalls()[0];
    EXPECT_EQ(call.owner, reinterpret_cast<HWND>(app->settingsForm()->nativeHandle()));
    EXPECT_EQ(call.operation, "open");
    EXPECT_EQ(call.file, forms::kDownloadUrl);
    EXPECT_EQ(call.parameters, "");
    EXPECT_FALSE(call.parametersNull);
    EXPECT_EQ(call.directory, "");
    EXPECT_FALSE(call.directoryNull);
    EXPECT_EQ(call.show, SW_SHOWNORMAL);
    clickOn(link);
    EXPECT_EQ(shellCalls().size(), 2u) << "each click asks again";
    EXPECT_TRUE(IsWindowVisible(link)) << "the settings window stays";
}

}  // namespace
}  // namespace win32test
