// The real Qt boxes and save dialog the program's messages go through: each
// over the window it was asked for, with the icon that tells a failure from
// a note, and buttons that read as on a Chinese system.

#include "core/export.h"
#include "tests/qt/program.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

using MessageBoxes = Program;

struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString text;
    QString title;
    QStringList buttons;
};

// What the modal box up next shows; then `answer` is given to it: the text
// of the button to click, or "" to press Esc.
void answerNextBox(Seen& seen, const QString& answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->icon(), box->parentWidget(), box->text(), box->windowTitle(), {}};
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        if (answer.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == answer) b->click();
    });
}

TEST_F(MessageBoxes, EachBoxHasItsIconItsChineseButtonsAndStandsOverItsWindow) {
    const std::uintptr_t owner = app->mainForm()->nativeHandle();
    const std::string failure = core::failureText("磁盘空间不足", core::adviceFor(platform::FileProblem::DiskFull),
                                                  core::exportPath("/home/王老师"));
    Seen failed, done, asked;
    answerNextBox(failed, QStringLiteral("确定"));
    toolkit->messageBox().show(failure, "提示", platform::BoxKind::Warning, owner);
    answerNextBox(done, QStringLiteral("确定"));
    toolkit->messageBox().show("导出完毕", "提示", platform::BoxKind::Note, owner);
    answerNextBox(asked, QStringLiteral("是"));
    toolkit->messageBox().ask("是否另选位置保存？", "提示", owner);

    EXPECT_EQ(failed.icon, QMessageBox::Warning);
    EXPECT_EQ(failed.text, qt(failure));
    EXPECT_EQ(failed.buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(done.icon, QMessageBox::NoIcon);
    EXPECT_EQ(done.text, QStringLiteral("导出完毕"));
    EXPECT_EQ(asked.icon, QMessageBox::Warning);
    EXPECT_EQ(asked.text, QStringLiteral("是否另选位置保存？"));
    EXPECT_EQ(asked.buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    for (const Seen* seen : {&failed, &done, &asked}) {
        EXPECT_EQ(seen->parent, mainWindow());
        EXPECT_EQ(seen->title, QStringLiteral("提示"));
    }
}

TEST_F(MessageBoxes, OnlyYesAnswersYes) {
    struct Case {
        const char* name;
        QString answer;
        bool yes;
    };
    for (const Case& c : {Case{"是", QStringLiteral("是"), true}, Case{"否", QStringLiteral("否"), false},
                          Case{"Esc", QString(), false}}) {
        Seen seen;
        answerNextBox(seen, c.answer);
        EXPECT_EQ(toolkit->messageBox().ask("是否另选位置保存？", "提示"), c.yes) << c.name;
        EXPECT_FALSE(seen.buttons.isEmpty()) << c.name << ": no box came up";
    }
}

// Every text of the dialog the teacher may read, that has a Latin letter
// past its key's "(&N)" and the "*.txt" of the file type.
QStringList englishIn(QFileDialog* dialog) {
    QStringList texts;
    for (const QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (const QAbstractItemView* v : dialog->findChildren<QAbstractItemView*>())
        if (const QAbstractItemModel* m = v->model())
            for (int column = 0; column < m->columnCount(); ++column)
                texts << m->headerData(column, Qt::Horizontal).toString();
    QStringList english;
    static const QRegularExpression kKey(QStringLiteral("\\(&[A-Z]\\)|\\*\\.txt|txt"));
    for (QString t : texts)
        if (t.remove(kKey).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) english << t;
    return english;
}

// The save dialog opens in the folder asked for with the name filled in,
// also where a folder of that name is in the way there, speaks Chinese, and
// gives the path chosen in the system's own form; cancelled, nothing.
TEST_F(MessageBoxes, TheSaveDialogOpensInTheFolderWithTheNameAndGivesThePathChosen) {
    QTemporaryDir where;
    ASSERT_TRUE(where.isValid());
    const std::string folder = QDir::toNativeSeparators(where.path()).toStdString();
    struct Case {
        const char* name;
        bool folderInTheWay, accept;
    };
    for (const Case& c : {Case{"saved", false, true}, Case{"cancelled, a folder of the name there", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.folderInTheWay) QDir(where.path()).mkdir(qt(core::kExportFileName));
        QString openedIn, filledIn;
        QStringList english;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            openedIn = dialog->directory().absolutePath();
            const QStringList selected = dialog->selectedFiles();
            filledIn = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            parent = dialog->parentWidget();
            english = englishIn(dialog);
            // A dialog without the name would not close on accept(): it
            // would open the folder selected.
            QDialog* asDialog = dialog;  // accept() is public there
            c.accept&& filledIn == qt(core::kExportFileName) ? asDialog->accept() : asDialog->reject();
        });
        const std::optional<std::string> chosen =
            toolkit->messageBox().chooseSavePath(folder, core::kExportFileName, app->mainForm()->nativeHandle());
        EXPECT_EQ(openedIn.toStdString(), QDir(where.path()).absolutePath().toStdString());
        EXPECT_EQ(filledIn.toStdString(), core::kExportFileName);
        EXPECT_EQ(parent, mainWindow());
        EXPECT_EQ(english.join(QStringLiteral(" | ")).toStdString(), "") << "texts in English";
        if (c.accept)
            EXPECT_EQ(chosen, core::exportPath(folder));
        else
            EXPECT_EQ(chosen, std::nullopt);
    }
}

}  // namespace
