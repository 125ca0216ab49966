// The export's way out when neither the program's folder nor the documents
// folder takes the list, on the real program with Qt's own boxes and save
// dialog (offscreen, where QFileDialog is Qt's widget dialog): the 是/否
// box answered with its buttons, the dialog given a path as a user types
// it, and the file read back.

#include "core/export.h"
#include "tests/export_boxes.h"
#include "tests/qt/program.h"

#include <QFileDialog>
#include <QMessageBox>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// One step of the teacher's: the answer to a 是/否 box, or what is done in
// the save dialog (a path typed and saved, or cancelled).
struct Step {
    enum { Yes, No, Save, Cancel } what;
    QString path = {};
};

// What was on screen, in order: each box's text and buttons, and the folder
// and file name the dialog opened with.
struct Seen {
    QStringList boxes;
    QStringList dialogs;
};

class ExportPlace : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        // A program folder too deep for the list file's name, and a
        // documents folder that is not there (moved to a drive that is
        // gone): the dialog opens in the user's own folder.
        deep_ = folder_ / std::string(300, 'x');
        app.reset();
        flushDeletes();
        app = std::make_unique<forms::App>(
            *toolkit, forms::Services{random,
                                      toolkit->messageBox(),
                                      urls,
                                      {deep_.string(), [this] { return (folder_ / "gone").string(); }, "",
                                       [this] { return folder_.string(); }}});
        app->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow()));
        click(button(forms::role::kDraw));
        click(button(forms::role::kAddShownName));
    }

    // Presses 导出到txt and takes the steps in the modal windows as they
    // come up; every other box is answered with its only button.
    Seen exportWith(std::vector<Step> steps) {
        Seen seen;
        QTimer driver;
        std::size_t next = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QStringList buttons;
                for (QAbstractButton* b : box->buttons()) buttons << b->text();
                seen.boxes << box->text() + "|" + buttons.join(",");
                if (box->buttons().size() == 1) return box->buttons().first()->click();
                const QString answer = next < steps.size() && steps[next].what == Step::Yes ? "是" : "否";
                ++next;
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == answer) return b->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                seen.dialogs << dialog->directory().absolutePath() + "|" + (name ? name->text() : QString());
                const Step step = next < steps.size() ? steps[next] : Step{Step::Cancel};
                ++next;
                if (step.what != Step::Save || !name) return dialog->reject();
                // Chinese comes from an input method, not keys: the path is
                // put in whole, then Enter saves.
                name->setText(step.path);
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        driver.start(20);
        click(button(forms::role::kExport));
        driver.stop();
        return seen;
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The drawn name, a line in the locale's code page (UTF-8 here).
    std::string listBytes() const { return *core::exportBytes(entries(), platform::CodePage::Ansi); }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (int i = 0; i < winners()->count(); ++i) out.push_back(winners()->item(i)->text().toStdString());
        return out;
    }
    QString refusedStart() const { return QStringLiteral("导出失败：保存位置的路径太长"); }

    fs::path deep_;
};

TEST_F(ExportPlace, YesOpensTheSaveDialogAndTheListGoesWhereTheTeacherChose) {
    const fs::path chosen = folder_ / "三班.txt";
    const Seen seen = exportWith({{Step::Yes}, {Step::Save, qt(chosen.string())}});
    ASSERT_EQ(seen.boxes.size(), 2) << seen.boxes.join("\n").toStdString();
    EXPECT_TRUE(seen.boxes[0].startsWith(refusedStart())) << seen.boxes[0].toStdString();
    EXPECT_TRUE(seen.boxes[0].endsWith(QStringLiteral("\n要另选一个位置保存名单吗？|是,否")))
        << seen.boxes[0].toStdString();
    EXPECT_EQ(seen.dialogs, QStringList{qt(folder_.string()) + QStringLiteral("|青禾中奖名单.txt")});
    EXPECT_EQ(seen.boxes[1], qt("导出完毕\n名单已保存到：\n" + chosen.string()) + "|确定");
    EXPECT_EQ(read(chosen), listBytes());
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ExportPlace, NoOrACancelledDialogLeavesTheListInTheWindowAndSaysSo) {
    const QString notSaved = qt(core::notSavedText()) + "|确定";
    for (const auto& [what, steps, dialogs] :
         {std::tuple{"否", std::vector<Step>{{Step::No}}, 0},
          std::tuple{"cancelled", std::vector<Step>{{Step::Yes}, {Step::Cancel}}, 1}}) {
        SCOPED_TRACE(what);
        const Seen seen = exportWith(steps);
        ASSERT_EQ(seen.boxes.size(), 2) << seen.boxes.join("\n").toStdString();
        EXPECT_TRUE(seen.boxes[0].startsWith(refusedStart())) << seen.boxes[0].toStdString();
        EXPECT_EQ(seen.boxes[1], notSaved);
        EXPECT_EQ(seen.dialogs.size(), dialogs);
        EXPECT_EQ(entries().size(), 1u);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 1u) << "nothing but the folder the fixture made";
}

// Each box the export can show, on Qt's own message box, and the save
// dialog one of them opens: each lies wholly in its screen's available area; its picture is kept where QINGHE_PICTURES
// names a folder (for a look under a real X server).
using ExportBoxes = Program;

TEST_F(ExportBoxes, EveryBoxLiesWhollyOnTheScreen) {
    const QString pictures = qEnvironmentVariable("QINGHE_PICTURES");
    const fs::path root = folder_ / "boxes";
    fs::create_directories(root);
    int count = 0;
    for (const auto& c : exportboxes::cases(root)) {
        SCOPED_TRACE(c.name);
        struct Shown {
            QString text;
            QRect place, screen;
        };
        std::vector<Shown> boxes;
        bool openDialog = c.name == "both-folders";  // 是 once, and the save dialog looked at too
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(modal);
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!(box || dialog) || !modal->isVisible()) return;
            boxes.push_back({box ? box->text() : QStringLiteral("the save dialog"), modal->frameGeometry(),
                             modal->screen()->availableGeometry()});
            if (!pictures.isEmpty())
                modal->grab().save(QStringLiteral("%1/linux-%2-%3.png")
                                       .arg(pictures, QString::fromStdString(c.name))
                                       .arg(boxes.size() - 1));
            if (dialog) return dialog->reject();
            // 否 where it asks, so that no dialog opens (but once where one
            // is to be looked at); else its one button.
            const QString answer = openDialog ? QStringLiteral("是") : QStringLiteral("否");
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttons().size() == 1 || b->text() == answer) {
                    openDialog = openDialog && b->text() != answer;
                    return b->click();
                }
            }
        });
        driver.start(50);
        c.run(toolkit->messageBox(), mainWindow()->winId());
        driver.stop();
        ASSERT_FALSE(boxes.empty());
        for (const Shown& b : boxes) {
            EXPECT_TRUE(b.screen.contains(b.place)) << b.text.toStdString() << " at " << b.place.x() << ","
                                                    << b.place.y() << " " << b.place.width() << "x" << b.place.height();
            ++count;
        }
    }
    EXPECT_GE(count, 16);
}

}  // namespace
