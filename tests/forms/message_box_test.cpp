// The real Qt message box: a failure carries the warning icon and a note
// none, and the box stands over the window it was asked for.

#include "core/export.h"
#include "tests/forms/program.h"

#include <QMessageBox>

namespace {

using MessageBoxes = Program;

struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString text;
};

// What the box showed, answered with its button once it is up.
Seen showBox(platform::Toolkit& toolkit, std::string_view text, platform::BoxKind kind, std::uintptr_t owner) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->icon(), box->parentWidget(), box->text()};
        box->buttons().first()->click();
    });
    toolkit.messageBox().show(text, "提示", kind, owner);
    return seen;
}

TEST_F(MessageBoxes, AFailureHasTheWarningIconAndTheConfirmationNoneBothOverTheirWindow) {
    const std::uintptr_t owner = app->mainForm()->nativeHandle();
    const std::string failure = core::failureText("磁盘空间不足", core::adviceFor(platform::FileProblem::DiskFull),
                                                  core::exportPath("/home/王老师"));
    const Seen failed = showBox(*toolkit, failure, platform::BoxKind::Warning, owner);
    EXPECT_EQ(failed.icon, QMessageBox::Warning);
    EXPECT_EQ(failed.parent, mainWindow());
    EXPECT_EQ(failed.text, qt(failure));

    const Seen done = showBox(*toolkit, "导出完毕", platform::BoxKind::Note, owner);
    EXPECT_EQ(done.icon, QMessageBox::NoIcon);
    EXPECT_EQ(done.parent, mainWindow());
    EXPECT_EQ(done.text, QStringLiteral("导出完毕"));
}

}  // namespace
