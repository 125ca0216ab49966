// The winners list and its export, through the real widgets.

#include "core/export.h"
#include "core/roster.h"
#include "tests/forms/program.h"

#include <QDialogButtonBox>
#include <QMessageBox>

#include <fstream>
#include <sstream>

namespace {

using WinnersList = Program;

std::vector<std::string> items() {
    std::vector<std::string> out;
    for (int i = 0; i < Program::winners()->count(); ++i)
        out.push_back(Program::winners()->item(i)->text().toStdString());
    return out;
}

std::string name(int k) { return std::string(core::kRoster[static_cast<std::size_t>(k - 1)]); }

TEST_F(WinnersList, AddByButtonOrByClickingTheNameRemoveAndClear) {
    click(button(forms::role::kAddShownName));
    click(shownName());
    EXPECT_TRUE(items().empty()) << "nothing to add before a draw";

    random.values = {fakes::valueFor(3), fakes::valueFor(10), fakes::valueFor(7)};
    click(button(forms::role::kDraw));
    click(button(forms::role::kAddShownName));
    click(button(forms::role::kDraw));
    click(shownName());
    click(shownName());  // the same name twice
    click(button(forms::role::kDraw));
    click(button(forms::role::kAddShownName));
    EXPECT_EQ(items(), (std::vector<std::string>{name(3), name(10), name(10), name(7)}));

    // Nothing selected: "删除选中" does nothing.
    winners()->clearSelection();
    click(button(forms::role::kRemoveSelected));
    EXPECT_EQ(items().size(), 4u);

    // Select the second entry with the mouse, remove it: the rest keep their order.
    const QRect second = winners()->visualItemRect(winners()->item(1));
    QTest::mouseClick(winners()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(winners()->currentRow(), 1);
    click(button(forms::role::kRemoveSelected));
    EXPECT_EQ(items(), (std::vector<std::string>{name(3), name(10), name(7)}));
    click(button(forms::role::kRemoveSelected));
    EXPECT_EQ(items().size(), 3u) << "after a removal nothing is selected";

    // "清除标签" empties the name only; adding then does nothing.
    click(button(forms::role::kClearShownName));
    EXPECT_EQ(shownName()->text(), QString());
    click(button(forms::role::kAddShownName));
    EXPECT_EQ(items().size(), 3u);

    click(button(forms::role::kClearList));
    EXPECT_TRUE(items().empty());
    click(button(forms::role::kClearList));
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(messages.shown.empty()) << "no command asks or tells anything";
}

// As on Windows, the second click of a double click is no click of its own:
// a double click on the shown name adds it once, two clicks add it twice.
TEST_F(WinnersList, ADoubleClickOnTheNameAddsItOnceAndTwoClicksAddItTwice) {
    random.values = {fakes::valueFor(4)};
    click(button(forms::role::kDraw));
    // A double click as Qt delivers it from the window system: the second
    // press comes with a double-click event after it.
    QLabel* label = shownName();
    const QPoint at = label->rect().center();
    QTest::mousePress(label, Qt::LeftButton, {}, at);
    QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    QTest::mousePress(label, Qt::LeftButton, {}, at);
    QTest::mouseDClick(label, Qt::LeftButton, {}, at);
    QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    EXPECT_EQ(items(), std::vector<std::string>{name(4)});
    click(shownName());
    click(shownName());
    EXPECT_EQ(items(), (std::vector<std::string>{name(4), name(4), name(4)}));
}

TEST_F(WinnersList, AddingWhileRollingKeepsTheNameShowingAndRollingGoesOn) {
    random.values = {fakes::valueFor(1), fakes::valueFor(2)};
    random.cycle = true;
    click(button(forms::role::kStartStop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return random.reseeds >= 3; }, 5000));
    const std::string showing = shownName()->text().toStdString();
    click(button(forms::role::kAddShownName));
    EXPECT_EQ(items(), std::vector<std::string>{showing});
    EXPECT_TRUE(timer()->isActive());
    click(button(forms::role::kStartStop));
}

TEST_F(WinnersList, ExportWritesTheFileAndLeavesListSelectionAndNameAlone) {
    random.values = {fakes::valueFor(20), fakes::valueFor(1)};
    click(button(forms::role::kDraw));
    click(button(forms::role::kAddShownName));
    click(button(forms::role::kDraw));
    click(button(forms::role::kAddShownName));
    winners()->setCurrentRow(0);

    click(button(forms::role::kExport));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (std::pair<std::string, std::string>{"导出完毕", "提示"}));

    // The tests run in a UTF-8 locale, whose "ANSI" code page is UTF-8.
    std::ifstream in(core::exportPath(folder_.string()), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), name(20) + "\r\n" + name(1) + "\r\n");

    EXPECT_EQ(items(), (std::vector<std::string>{name(20), name(1)}));
    EXPECT_EQ(winners()->currentRow(), 0);
    EXPECT_EQ(shownName()->text().toStdString(), name(1));
}

TEST_F(WinnersList, AFailedExportSaysSoAndNeverSaysDone) {
    std::filesystem::create_directory(core::exportPath(folder_.string()));  // a folder where the file should go
    random.values = {fakes::valueFor(2)};
    click(button(forms::role::kDraw));
    click(button(forms::role::kAddShownName));
    click(button(forms::role::kExport));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first.rfind("导出失败", 0), 0u);
    EXPECT_EQ(messages.shown[0].second, "提示");
    EXPECT_EQ(items(), std::vector<std::string>{name(2)});
}

// The real message box: modal, the given text and title, one button that
// reads as on a Chinese system.
TEST_F(WinnersList, TheMessageBoxHasOneOkButtonInChinese) {
    QString text, title;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        box->buttons().first()->click();
    });
    toolkit->messageBox().show("导出完毕", "提示");
    EXPECT_EQ(text, QStringLiteral("导出完毕"));
    EXPECT_EQ(title, QStringLiteral("提示"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("确定")});
}

}  // namespace
