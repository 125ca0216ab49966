#pragma once
// The real program on the real Qt widgets (offscreen), with fakes for the
// random generator, the message box and the web-page opener.

#include "platform/qt/qt_toolkit.h"
#include "tests/fakes.h"
#include "windows/app.h"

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
        std::filesystem::create_directories(folder_);
        app = std::make_unique<windows::App>(*toolkit, windows::Services{random, messages, urls, folder_});
        app->start();
        QWidget* main = form("Form1");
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

    // A loaded window by name, or nullptr.
    static QWidget* form(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name)) return w;
        return nullptr;
    }

    template <typename W = QWidget>
    static W* control(const char* formName, const char* name) {
        QWidget* f = form(formName);
        return f ? f->findChild<W*>(QLatin1String(name)) : nullptr;
    }

    static QPushButton* button(const char* name) { return control<QPushButton>("Form1", name); }
    static QLabel* shownName() { return control<QLabel>("Form1", "Label2"); }
    static QListWidget* winners() { return control<QListWidget>("Form1", "List1"); }
    static QTimer* timer() { return form("Form1")->findChild<QTimer*>(QStringLiteral("Timer1")); }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<platform::Toolkit> toolkit = platform::qt::makeToolkit();
    fakes::Random random{{fakes::valueFor(1)}};
    fakes::MessageBox messages;
    fakes::UrlOpener urls;
    std::unique_ptr<windows::App> app;
    std::filesystem::path folder_;
};
