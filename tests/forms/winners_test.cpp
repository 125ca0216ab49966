// The real message box that the export's messages are shown in.

#include "tests/forms/program.h"

#include <QMessageBox>

namespace {

using WinnersList = Program;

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
