// Windows' own question box and save dialog, as the program asks for them
// when a list could be saved nowhere it tried: over the window that asked,
// the question with the warning icon and 是/否, the dialog in the folder
// asked for with the list's name filled in.

#include "core/export.h"
#include "tests/win32/program.h"

#include <optional>

namespace win32test {
namespace {

using Win32Dialogs = Program;

TEST_F(Win32Dialogs, TheQuestionHasYesAndNoAndTheWarningIconAndOnlyYesAnswersYes) {
    platform::MessageBox& boxes = toolkit->messageBox();
    const auto owner = reinterpret_cast<std::uintptr_t>(mainWindow());
    for (const int button : {IDYES, IDNO}) {
        bool yes = button != IDYES;
        const std::vector<Box> shown =
            answeringBoxes([&] { yes = boxes.ask("是否另选位置保存？", "提示", owner); }, {{button}});
        EXPECT_EQ(yes, button == IDYES);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "是否另选位置保存？");
        EXPECT_EQ(shown[0].title, "提示");
        EXPECT_EQ(shown[0].owner, mainWindow());
        EXPECT_TRUE(shown[0].icon);
        EXPECT_TRUE(shown[0].yesNo);
    }
}

TEST_F(Win32Dialogs, TheSaveDialogOpensInTheFolderWithTheNameAndGivesThePathTyped) {
    platform::MessageBox& boxes = toolkit->messageBox();
    const auto owner = reinterpret_cast<std::uintptr_t>(mainWindow());
    const std::wstring chosen = documents + L"\\另一个名单.txt";
    // Each case opens in another folder than the one before, which the
    // dialog would otherwise show again.
    struct Case {
        const char* name;
        std::wstring in, typed;
        std::optional<std::string> expected;
    };
    for (const Case& c :
         {Case{"saved", documents, chosen, narrow(chosen)}, Case{"cancelled", folder, L"", std::nullopt}}) {
        std::optional<std::string> path = "not asked";
        const std::vector<Box> shown = answeringBoxes(
            [&] { path = boxes.chooseSavePath(narrow(c.in), core::kExportFileName, owner); }, {{IDOK, c.typed}});
        EXPECT_EQ(path, c.expected) << c.name;
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_TRUE(shown[0].saveDialog) << c.name;
        EXPECT_EQ(shown[0].owner, mainWindow()) << c.name;
        EXPECT_EQ(shown[0].folder, narrow(c.in)) << c.name;
        EXPECT_EQ(shown[0].fileName, core::kExportFileName) << c.name;
    }
}

}  // namespace
}  // namespace win32test
