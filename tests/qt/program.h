#pragma once
// The real program on the real Qt widgets (offscreen), with fakes for the
// random generator, the message box and the web-page opener.

#include "forms/app.h"
#include "forms/build_settings.h"
#include "forms/layout.h"
#include "platform/qt/qt_toolkit.h"
#include "tests/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class Program : public testing::Test {
public:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qinghe-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "文档");
        app = std::make_unique<forms::App>(
            *toolkit, forms::Services{random, messages, urls, {folder_.string(), [this] { return documents(); }}});
        app->start();
        QWidget* main = mainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    void TearDown() override {
        app.reset();
        flushDeletes();
        std::filesystem::remove_all(folder_);
    }

    // Qt deletes closed windows once control is back in the event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static QString qt(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // A loaded window by name, or nullptr.
    static QWidget* form(std::string_view name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == qt(name)) return w;
        return nullptr;
    }
    static QWidget* mainWindow() { return form(forms::role::kMainWindow); }
    static QWidget* settingsWindow() { return form(forms::role::kSettingsWindow); }

    template <typename W = QWidget>
    static W* control(std::string_view formName, std::string_view name) {
        QWidget* f = form(formName);
        return f ? f->findChild<W*>(qt(name)) : nullptr;
    }

    // The main window's controls by their role.
    static QPushButton* button(std::string_view role) { return control<QPushButton>(forms::role::kMainWindow, role); }
    static QLabel* shownName() { return control<QLabel>(forms::role::kMainWindow, forms::role::kShownName); }
    static QListWidget* winners() { return control<QListWidget>(forms::role::kMainWindow, forms::role::kWinners); }
    static QLineEdit* speedBox() { return control<QLineEdit>(forms::role::kMainWindow, forms::role::kSpeed); }
    static QTimer* timer() { return mainWindow()->findChild<QTimer*>(qt(forms::role::kRollingTimer)); }
    // The settings window's.
    static QLabel* versionLabel() { return control<QLabel>(forms::role::kSettingsWindow, forms::role::kVersionLabel); }
    static QLabel* downloadLink() { return control<QLabel>(forms::role::kSettingsWindow, forms::role::kDownloadLink); }

    // What the build was given: the version, and the title made from it.
    static QString version() { return qt(forms::kVersion); }
    static QString mainTitle() { return QStringLiteral("青禾抽签 V") + version(); }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<platform::Toolkit> toolkit = platform::qt::makeToolkit();
    fakes::Random random{{fakes::valueFor(1)}};
    fakes::MessageBox messages;
    fakes::UrlOpener urls;
    std::unique_ptr<forms::App> app;
    std::filesystem::path folder_;
    // The documents folder, for an export the program's folder cannot take.
    std::string documents() const { return (folder_ / "文档").string(); }
};
