// The table of the program's behaviours (tests/behaviour/) on the real Qt
// widgets offscreen: clicks and keys through QTest, the shown name read from
// its paints.

#include "core/export.h"
#include "tests/behaviour/table.h"
#include "tests/qt/program.h"

#include <QFile>
#include <QInputMethodEvent>

namespace {

// The texts of a label's paints, as they were painted.
struct PaintLog : QObject {
    std::vector<std::string> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.push_back(static_cast<QLabel*>(watched)->text().toStdString());
        return false;
    }
};

class Behaviour : public Program, public behaviour::Driver, public testing::WithParamInterface<behaviour::Row> {
public:
    void SetUp() override {
        Program::SetUp();
        shownName()->installEventFilter(&log_);
    }

    fakes::Random& random() override { return Program::random; }
    void press(std::string_view role) override { click(button(role)); }
    void clickShownName() override { click(shownName()); }
    // As Qt delivers one from the window system: the second press comes
    // with a double-click event after it.
    void doubleClickShownName() override {
        QLabel* label = shownName();
        const QPoint at = label->rect().center();
        QTest::mousePress(label, Qt::LeftButton, {}, at);
        QTest::mouseRelease(label, Qt::LeftButton, {}, at);
        QTest::mousePress(label, Qt::LeftButton, {}, at);
        QTest::mouseDClick(label, Qt::LeftButton, {}, at);
        QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    }
    void rightClickShownName() override {
        QTest::mouseClick(shownName(), Qt::RightButton, {}, shownName()->rect().center());
    }
    void pressShownNameReleaseOff() override {
        QLabel* label = shownName();
        QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
        QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().bottomRight() + QPoint(20, 20));
    }
    void key(behaviour::Key key) override {
        activate();
        typeKey(key);
    }
    void keyInSettings(behaviour::Key key) override {
        EXPECT_TRUE(QTest::qWaitForWindowActive(settingsWindow()));
        typeKey(key);
    }
    void focus(std::string_view role) override {
        activate();
        control<QWidget>(forms::role::kMainWindow, role)->setFocus(Qt::TabFocusReason);
    }
    // Keys for what a keyboard types; what a Chinese input method types
    // (full-width digits, characters) comes as its commit.
    void typeSpeed(std::string_view text) override {
        speedBox()->selectAll();
        QTest::keyClick(speedBox(), Qt::Key_Backspace);
        for (const QChar c : qt(text)) {
            if (c.unicode() <= 0xFF) {
                QTest::keyClicks(speedBox(), QString(c));
                continue;
            }
            QInputMethodEvent typed;
            typed.setCommitString(QString(c));
            QCoreApplication::sendEvent(speedBox(), &typed);
        }
    }
    void selectEntry(int index) override {
        const QRect place = winners()->visualItemRect(winners()->item(index));
        QTest::mouseClick(winners()->viewport(), Qt::LeftButton, {}, place.center());
    }
    void wait(int milliseconds) override { QTest::qWait(milliseconds); }

    std::vector<std::string> painted() override { return log_.painted; }
    std::string caption(std::string_view role) override { return button(role)->text().toStdString(); }
    std::string speedText() override { return speedBox()->text().toStdString(); }
    std::string mainTitle() override { return mainWindow()->windowTitle().toStdString(); }
    std::vector<std::string> entries() override {
        std::vector<std::string> out;
        for (int i = 0; i < winners()->count(); ++i) out.push_back(winners()->item(i)->text().toStdString());
        return out;
    }
    int selectedEntry() override {
        const auto rows = winners()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    std::string focused() override {
        activate();
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == mainWindow() ? w->objectName().toStdString() : std::string();
    }
    std::string focusedInSettings() override {
        if (!QTest::qWaitForWindowActive(settingsWindow())) return {};
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == settingsWindow() ? w->objectName().toStdString() : std::string();
    }
    int pagesOpened() override { return static_cast<int>(urls.opened.size()); }
    int timerInterval() override { return timer()->interval(); }
    bool timerRunning() override { return timer()->isActive(); }

    std::optional<std::string> listFile() override {
        QFile file(QString::fromStdString(core::exportPath(folder_.string())));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll().toStdString();
    }
    void blockListFile() override { std::filesystem::create_directory(core::exportPath(folder_.string())); }
    std::string programFolder() override { return folder_.string(); }
    // Qt's conversion to the locale's encoding, not the program's.
    std::string ansi(std::string_view text) override { return qt(text).toLocal8Bit().toStdString(); }
    std::vector<behaviour::Box> boxes() override {
        std::vector<behaviour::Box> out;
        for (const auto& [text, title] : messages.shown) out.push_back({text, title});
        return out;
    }

    int settingsWindowsShown() override {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->objectName() == qt(forms::role::kSettingsWindow) && w->isVisible();
        return shown;
    }
    bool settingsLoaded() override { return app->settingsForm() != nullptr; }
    std::string settingsVersion() override { return versionLabel()->text().toStdString(); }
    void closeSettings() override {
        settingsWindow()->close();
        flushDeletes();
    }

    bool leave(bool byCloseBox) override {
        QTimer::singleShot(0, [&] {
            if (byCloseBox)
                mainWindow()->close();
            else
                click(button(forms::role::kLeave));
        });
        QTimer safetyNet;  // not a measurement: a program that does not quit fails here
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        safetyNet.start(5000);
        const bool quit = toolkit->run() == 0;
        flushDeletes();
        return quit && !app->mainForm() && !app->settingsForm() && !mainWindow() && !settingsWindow();
    }

private:
    // A key on the focused control of the active window.
    static void typeKey(behaviour::Key key) {
        using behaviour::Key;
        const Qt::Key qtKey = key == Key::Tab     ? Qt::Key_Tab
                              : key == Key::Space ? Qt::Key_Space
                              : key == Key::Enter ? Qt::Key_Return
                                                  : Qt::Key_Enter;
        QTest::keyClick(QApplication::focusWidget(), qtKey,
                        key == Key::KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    // Keys go to the focused control of the active window.
    void activate() {
        if (QApplication::activeWindow() != mainWindow()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
        }
    }

    PaintLog log_;
};

TEST_P(Behaviour, OnQt) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Table, Behaviour, testing::ValuesIn(behaviour::rows()), behaviour::rowName);

}  // namespace
