// The Windows program's way out when neither its folder nor the documents
// folder takes the list: Windows' own 是/否 box, answered with its buttons,
// then the common save dialog, given a path in its file name box and saved;
// the file read back. And every box the export can show, on the screen.

#include "core/roster.h"
#include "tests/export_boxes.h"
#include "tests/win32/program.h"

namespace win32test {
namespace {

class Win32ExportPlace : public Program {
protected:
    // A program folder whose list file's path is past what Windows takes,
    // and a folder of the list file's name in the documents folder.
    void SetUp() override {
        Program::SetUp();
        deep = folder;
        while (deep.size() + 1 + 10 <= 259) {  // "\青禾中奖名单.txt" is 11 characters
            deep += L"\\" + std::wstring(40, L'd');
            CreateDirectoryW(deep.c_str(), nullptr);
        }
        CreateDirectoryW((documents + L"\\青禾中奖名单.txt").c_str(), nullptr);
        app.reset();
        app = std::make_unique<forms::App>(
            *toolkit, forms::Services{
                          random, toolkit->messageBox(), *urls, {narrow(deep), [this] { return narrow(documents); }}});
        app->start();
        pump(50);
        press(forms::role::kDraw);
        press(forms::role::kAddShownName);
    }
    std::vector<Box> exportWith(std::vector<Answer> answers) {
        return answeringBoxes([&] { press(forms::role::kExport); }, std::move(answers));
    }
    void expectRefused(const Box& box) {
        EXPECT_TRUE(box.yesNo);
        EXPECT_TRUE(box.icon);
        EXPECT_EQ(box.owner, mainWindow());
        EXPECT_EQ(box.text.rfind("导出失败：保存位置的路径太长", 0), 0u) << box.text;
        EXPECT_NE(box.text.find("\n保存位置：" + narrow(deep) + "\\青禾中奖名单.txt\n"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("\n改存到“文档”文件夹也失败了：文件夹“" + narrow(documents) +
                                "”中有一个名为“青禾中奖名单.txt”的文件夹。\n"),
                  std::string::npos)
            << box.text;
        EXPECT_TRUE(box.text.ends_with("\n要另选一个位置保存名单吗？")) << box.text;
    }
    static constexpr std::string_view kNotSaved = "名单没有导出。\n窗口里的名单还在，没有丢失，可以再点“导出到txt”。";

    std::wstring deep;
};

// 是: Windows' save dialog, in the documents folder with the list file's
// name filled in; the list goes where the teacher typed, in code page 936
// with CR LF, as beside the program.
TEST_F(Win32ExportPlace, YesOpensTheSaveDialogAndTheListGoesWhereTheTeacherChose) {
    const std::wstring chosen = folder + L"\\三班名单.txt";
    const auto boxes = exportWith({{IDYES}, {IDOK, chosen}});
    ASSERT_EQ(boxes.size(), 3u);
    expectRefused(boxes[0]);
    EXPECT_TRUE(boxes[1].saveDialog);
    EXPECT_EQ(boxes[1].folder, narrow(documents));
    EXPECT_EQ(boxes[1].fileName, "青禾中奖名单.txt");
    EXPECT_EQ(boxes[2].text, "导出完毕\n名单已保存到：\n" + narrow(chosen));
    EXPECT_FALSE(boxes[2].icon);
    const std::wstring name = wide(core::kRoster[0]);
    std::string bytes(16, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(936, 0, name.data(), static_cast<int>(name.size()), bytes.data(), 16, nullptr, nullptr)));
    EXPECT_EQ(readFile(chosen), bytes + "\r\n");
}

// 否, or a cancelled dialog: the list stays in the window, and a box says so.
TEST_F(Win32ExportPlace, NoOrACancelledDialogLeavesTheListAndSaysSo) {
    for (const auto& [what, answers, count] :
         {std::tuple{"否", std::vector<Answer>{{IDNO}}, 2u},
          std::tuple{"cancelled", std::vector<Answer>{{IDYES}, {IDOK, L""}}, 3u}}) {
        const std::string context = std::string(" (") + what + ")";
        const auto boxes = exportWith(answers);
        ASSERT_EQ(boxes.size(), count) << context;
        expectRefused(boxes[0]);
        EXPECT_EQ(boxes[1].saveDialog, count == 3u) << context;
        EXPECT_EQ(boxes.back().text, kNotSaved) << context;
        EXPECT_EQ(winners().size(), 1u) << context;
    }
}

// Each box the export can show, on Windows' own message box, and the save
// dialog one of them opens: each lies wholly in its monitor's work area; its
// picture is kept where QINGHE_PICTURES names a folder.
void saveBitmap(const RECT& r, const std::wstring& path) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{sizeof info, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    std::string pixels(stride * static_cast<DWORD>(h), '\0');
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + pixels.size()), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof info};
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, &file, sizeof file, &n, nullptr);
    WriteFile(f, &info, sizeof info, &n, nullptr);
    WriteFile(f, pixels.data(), static_cast<DWORD>(pixels.size()), &n, nullptr);
    CloseHandle(f);
}

using Win32ExportBoxes = Program;

TEST_F(Win32ExportBoxes, EveryBoxLiesWhollyOnTheScreen) {
    wchar_t pictures[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QINGHE_PICTURES", pictures, MAX_PATH);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::wstring root = folder + L"\\boxes";
    CreateDirectoryW(root.c_str(), nullptr);
    int count = 0;
    for (const auto& c : exportboxes::cases(std::filesystem::path(root))) {
        const std::string context = std::string(" (") + c.name + ")";
        const std::wstring prefix = length > 0 && length < MAX_PATH ? std::wstring(pictures) + L"\\wine-" +
                                                                          std::to_wstring(dpi) + L"dpi-" + wide(c.name)
                                                                    : std::wstring();
        int index = 0;
        const auto picture = [&](HWND h, const Box& box) {
            if (prefix.empty()) return;
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            saveBitmap(box.place, prefix + L"-" + std::to_wstring(index++) + L".bmp");
        };
        // 否 where a box asks, so that no dialog opens, but for the box of
        // both folders refused, whose save dialog is looked at too.
        std::vector<Answer> answers;
        if (c.name == "both-folders") answers = {{IDYES}, {IDOK, L""}};
        const std::vector<Box> boxes = answeringBoxes(
            [&] { c.run(toolkit->messageBox(), reinterpret_cast<std::uintptr_t>(mainWindow())); }, answers, picture);
        ASSERT_FALSE(boxes.empty()) << context;
        for (const Box& b : boxes) {
            const std::string what = b.saveDialog ? "the save dialog" : b.text;
            EXPECT_GE(b.place.left, b.work.left) << what << context;
            EXPECT_GE(b.place.top, b.work.top) << what << context;
            EXPECT_LE(b.place.right, b.work.right) << what << context;
            EXPECT_LE(b.place.bottom, b.work.bottom) << what << context;
            ++count;
        }
    }
    EXPECT_GE(count, 16);
}

}  // namespace
}  // namespace win32test
