// Start-up on Qt: the two windows as built, their faces, icons, menus and
// accessible names, the keys Qt handles, the download link.

#include "core/export.h"
#include "core/roster.h"
#include "forms/build_settings.h"
#include "tests/qt/program.h"

#include <csignal>
#include <cstdlib>

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMenu>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Start = Program;

#ifdef QINGHE_OWN_FACE
constexpr bool kOwnFace = true;
#else
constexpr bool kOwnFace = false;
#endif

// Every message an export can show, as the program composes it: done,
// beside the program and in the documents folder, and each way it can
// fail, made real on files in a temporary folder, and the reason given for
// every problem a file can have.
std::vector<std::string> exportMessages() {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("qinghe-messages-" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fakes::MessageBox box;
    fakes::ListBox list;
    list.items = {"王子涵"};
    const std::string where = folder.string();          // the tests' locale is UTF-8
    core::exportList(list, {where}, box);               // done
    core::exportList(list, {where + "/gone"}, box);     // no folder
    const std::string unwritable = "李小\xE3\x90\x80";  // U+3400: not in code page 936
    list.items = {unwritable};
    core::exportList(list, {where}, box, platform::CodePage::Gbk936);  // with an old file
    fs::permissions(core::exportPath(where), fs::perms::owner_read);
    core::exportList(list, {where}, box, platform::CodePage::Gbk936);  // read-only
    list.items = {"王子涵"};
    fs::create_directories(folder / "文档");                             // the documents folder of a Chinese desktop
    core::exportList(list, {"", [&] { return where + "/文档"; }}, box);  // done there
    core::exportList(list, {"", [] { return std::string(); }}, box);     // nowhere to go
    std::vector<std::string> out;
    for (auto [text, title] : box.shown) {
        // The entry named is the list's, not one of the program's texts.
        if (const auto at = text.find(unwritable); at != std::string::npos) text.erase(at, unwritable.size());
        out.push_back(text);
        out.push_back(title);
    }
    // Every problem a file can have, from the first after None to Other,
    // the last: a new one is covered as soon as it is named.
    using platform::FileProblem;
    for (int p = static_cast<int>(FileProblem::None) + 1; p <= static_cast<int>(FileProblem::Other); ++p)
        for (const char* at : {"", "/home/teacher/文档"})
            for (const bool creating : {false, true})
                out.push_back(core::reasonFor({static_cast<FileProblem>(p), 5, creating, at}));
    // What to do about each, and the other parts of a box, as they are put
    // together.
    for (int p = static_cast<int>(FileProblem::None) + 1; p <= static_cast<int>(FileProblem::Other); ++p) {
        const std::string_view advice = core::adviceFor(static_cast<FileProblem>(p));
        out.push_back(core::failureText("", advice, "", true));
        out.push_back(core::fallbackFailureText("", advice, "文档", "", "", "", ""));
    }
    for (const std::string_view text :
         {core::readOnlyReason(), core::readOnlyAdvice(), core::utf8Question(), core::chooseAnotherPlaceQuestion(),
          core::notSavedText(), core::pathTooLongReason()})
        out.emplace_back(text);
    out.push_back(core::codePageText("", "", true));
    out.push_back(core::noFolderText());
    out.push_back(core::doneElsewhereText(""));
    out.push_back(core::doneInDocumentsText(core::passedOverReason(""), "文档", true, ""));
    fs::permissions(core::exportPath(where), fs::perms::owner_all);
    fs::remove_all(folder);
    return out;
}

// The glyph runs Qt lays a line of text out in, fallback faces included.
QList<QGlyphRun> laidOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// A list written past the file-size limit (ulimit -f) must fail the export,
// not end the program with the list on screen.
TEST_F(Start, TheProgramIgnoresTheFileSizeSignal) {
    struct sigaction current{};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST_F(Start, EveryControlHasItsStoredTextPlaceSizeAndFont) {
    for (const platform::Window* window : {&forms::mainWindow(), &forms::settingsWindow()}) {
        for (const platform::Control& c : window->controls) {
            if (c.kind == platform::ControlKind::Timer) continue;
            SCOPED_TRACE(std::string(window->name) + "." + std::string(c.name));
            QWidget* w = control(window->name, c.name);
            ASSERT_NE(w, nullptr);
            QString text;
            if (auto* b = qobject_cast<QPushButton*>(w)) text = b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
            EXPECT_EQ(text, qt(c.text));
            EXPECT_EQ(w->geometry(), QRect(platform::pixels(c.rect.left), platform::pixels(c.rect.top),
                                           platform::pixels(c.rect.width), platform::pixels(c.rect.height)));
            EXPECT_EQ(w->font().pixelSize(), platform::pixelsForPoints(c.font.points));
            EXPECT_EQ(w->font().underline(), c.font.underline);
            EXPECT_EQ(w->palette().color(w->backgroundRole()), QColor(Qt::white));
        }
    }
    for (const platform::Window* stored : {&forms::mainWindow(), &forms::settingsWindow()})
        EXPECT_EQ(form(stored->name)->size(),
                  QSize(platform::pixels(stored->rect.width), platform::pixels(stored->rect.height)));
    EXPECT_EQ(settingsWindow()->windowTitle(), QStringLiteral("设置"));
    EXPECT_FALSE(mainWindow()->windowIcon().isNull());
    EXPECT_FALSE(settingsWindow()->windowIcon().isNull());
    EXPECT_EQ(downloadLink()->cursor().shape(), Qt::PointingHandCursor);
}

// On Linux the program draws its texts in its own built-in face: every text
// it shows, every roster name among them, must have its glyphs there, or a
// face from the system would be loaded to stand in.
TEST_F(Start, EveryTextTheWindowsShowHasItsGlyphsInTheProgramsOwnFace) {
    if (!kOwnFace) GTEST_SKIP() << "this build has no face of its own (no fontTools when it was built)";
    std::vector<std::pair<QFont, QString>> shown = {{button(forms::role::kStartStop)->font(), QStringLiteral("停止")}};
    for (const char* name : {"Form1", "Form2"})
        for (QWidget* w : form(name)->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QPushButton*>(w)) shown.emplace_back(b->font(), b->text());
            if (auto* l = qobject_cast<QLabel*>(w)) shown.emplace_back(l->font(), l->text());
            if (auto* e = qobject_cast<QLineEdit*>(w))  // and what a teacher may type, full-width too
                shown.emplace_back(e->font(), e->text() + "0123456789０１２３４５６７８９＋－．");
        }
    for (const auto& name : core::kRoster) shown.emplace_back(shownName()->font(), QString::fromUtf8(name));
    shown.emplace_back(QApplication::font(), QStringLiteral("确定"));  // message boxes
    for (const std::string& message : exportMessages()) shown.emplace_back(QApplication::font(), qt(message));
    urls.opens = false;  // the box when the download page cannot be opened
    click(button(forms::role::kOpenSettings));
    click(downloadLink());
    EXPECT_EQ(messages.shown.size(), 1u);
    for (const auto& [text, title] : messages.shown)
        for (const std::string& message : {text, title}) shown.emplace_back(QApplication::font(), qt(message));
    const std::unique_ptr<QMenu> menu(speedBox()->createStandardContextMenu());
    for (const QAction* action : menu->actions()) shown.emplace_back(menu->font(), action->text().section(u'\t', 0, 0));

    for (const auto& [font, text] : shown) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Qinghe Sans"));
        for (const QGlyphRun& run : laidOut(text, font)) {
            EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Qinghe Sans"));
            for (const quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << "a glyph the face lacks";
        }
    }
}

// What the program's face lacks, a character typed into the speed box or a
// folder's name in a message, still shows, in a face from the system; the
// face itself writes Latin text as well as Chinese.
TEST_F(Start, CharactersTheProgramsFaceLacksComeFromTheSystemsFaces) {
    if (!kOwnFace) GTEST_SKIP() << "this build has no face of its own (no fontTools when it was built)";
    const QFont font = speedBox()->font();
    const QRawFont own = QRawFont::fromFont(font);
    ASSERT_EQ(own.familyName(), QStringLiteral("Qinghe Sans"));
    // As the font database has it: a face that does not write Latin gets an
    // engine of its own for Latin text at every size.
    EXPECT_TRUE(QFontDatabase::writingSystems(own.familyName()).contains(QFontDatabase::Latin));

    for (const QString& text : {QStringLiteral("龘"), QStringLiteral("Ωμέγα"), QStringLiteral("5龘5")}) {
        SCOPED_TRACE(text.toStdString());
        QStringList families;
        for (const QGlyphRun& run : laidOut(text, font)) {
            families << run.rawFont().familyName();
            for (const quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << "a character no face drew";
        }
        EXPECT_TRUE(std::any_of(families.begin(), families.end(), [](const QString& f) { return f != "Qinghe Sans"; }))
            << families.join(", ").toStdString();
    }

    // A Chinese character the face lacks takes its Chinese form under any
    // locale (these tests run under C.UTF-8, where fontconfig alone would
    // choose the Japanese face, whose 直 is drawn differently).
    const QList<QGlyphRun> runs = laidOut(QStringLiteral("直"), font);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].rawFont().familyName(), QStringLiteral("Noto Sans CJK SC"));
}

// A right click on the speed box opens Qt's edit menu; its entries read as
// Windows' own edit boxes have them.
TEST_F(Start, TheSpeedBoxMenuIsInChinese) {
    const std::unique_ptr<QMenu> menu(speedBox()->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) entries << action->text().section(u'\t', 0, 0);
    EXPECT_EQ(entries,
              QStringList({"撤销(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)", "全选(&A)"}));
}

// At every size the windows carry the icon as its PNG file holds it.
TEST_F(Start, BothWindowsCarryTheIconAsItsFilesDrawIt) {
    for (const char* name : {"Form1", "Form2"}) {
        const QIcon icon = form(name)->windowIcon();
        for (const int size : {16, 24, 32, 48, 64}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            const QImage file = QImage(QStringLiteral(QINGHE_ICON_DIR "/qinghe-%1.png").arg(size))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(file.isNull());
            const QImage shown =
                icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(shown, file);
        }
    }
}

// A screen reader reads what each control shows: the drawn name, the
// version, each caption as it is now. Only the list and the speed box,
// which show no text of their own, are given a name.
TEST_F(Start, AScreenReaderReadsWhatEachControlShows) {
    const auto read = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QStringLiteral("(nothing)");
    };
    click(button(forms::role::kDraw));
    click(button(forms::role::kStartStop));
    for (const platform::Window* window : {&forms::mainWindow(), &forms::settingsWindow()})
        for (const platform::Control& c : window->controls) {
            if (c.kind == platform::ControlKind::Timer) continue;
            SCOPED_TRACE(std::string(window->name) + "." + std::string(c.name));
            QWidget* w = control(window->name, c.name);
            ASSERT_NE(w, nullptr);
            QString shownText;
            if (auto* b = qobject_cast<QPushButton*>(w)) shownText = b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) shownText = l->text();
            EXPECT_EQ(read(w), c.accessibleName.empty() ? shownText : qt(c.accessibleName));
            EXPECT_FALSE(read(w).isEmpty());
        }
    EXPECT_EQ(read(shownName()), shownName()->text());
    EXPECT_EQ(read(button(forms::role::kStartStop)), QStringLiteral("停止"));
    EXPECT_EQ(read(versionLabel()), version());
    EXPECT_EQ(read(winners()), QStringLiteral("中奖名单"));
    EXPECT_EQ(read(speedBox()), QStringLiteral("速度（毫秒）"));
    click(button(forms::role::kStartStop));
}

// The drawn name is a status region, read by the name it shows, holding
// the notification that comes up, named the name, at each announcement.
TEST_F(Start, TheDrawnNameIsAStatusRegionWithItsNotification) {
    click(button(forms::role::kDraw));
    QAccessibleInterface* region = QAccessible::queryAccessibleInterface(shownName());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->role(), QAccessible::StatusBar);
    EXPECT_EQ(region->text(QAccessible::Name), shownName()->text());
    ASSERT_EQ(region->childCount(), 1);
    QAccessibleInterface* note = region->child(0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->parent(), region);
    EXPECT_EQ(region->indexOfChild(note), 0);
    EXPECT_EQ(note->rect(), region->rect());
}

TEST_F(Start, ResizingLeavesEveryControlInPlace) {
    const QRect before = button(forms::role::kLeave)->geometry();
    mainWindow()->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(button(forms::role::kLeave)->geometry(), before);
}

using DownloadLink = Program;

TEST_F(DownloadLink, EachClickAsksOnceToOpenTheConfiguredPageAndTheWindowStays) {
    click(button(forms::role::kOpenSettings));
    QLabel* link = downloadLink();
    ASSERT_NE(link, nullptr);
    click(link);
    click(link);
    ASSERT_EQ(urls.opened.size(), 2u);
    for (const auto& [owner, address] : urls.opened) {
        EXPECT_EQ(address, forms::kDownloadUrl);
        EXPECT_EQ(owner, static_cast<std::uintptr_t>(settingsWindow()->winId()));
    }
    EXPECT_TRUE(settingsWindow()->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("点击下载"));
    EXPECT_EQ(versionLabel()->text(), version());
    EXPECT_TRUE(messages.shown.empty()) << "no box while the page opens";
}

// To a screen reader 点击下载 is a link that takes the focus; its press
// action opens the page as a click does.
TEST_F(DownloadLink, AScreenReaderKnowsItAsALinkWhosePressOpensIt) {
    click(button(forms::role::kOpenSettings));
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(downloadLink());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("点击下载"));
    EXPECT_TRUE(link->state().focusable);
    EXPECT_TRUE(link->state().linked);
    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0].second, forms::kDownloadUrl);
}

// With the focus, the link shows a frame in the blue of a focused button's
// edge, all round; without it, none.
TEST_F(DownloadLink, WithTheFocusItShowsAFrameInTheFocusBlue) {
    click(button(forms::role::kOpenSettings));
    QLabel* link = downloadLink();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow()));
    ASSERT_TRUE(link->hasFocus());
    const QColor blue(0, 120, 215);
    const auto edgeIsBlue = [&](const QImage& image) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 0) != blue || image.pixelColor(x, image.height() - 1) != blue) return false;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(0, y) != blue || image.pixelColor(image.width() - 1, y) != blue) return false;
        return true;
    };
    const auto anyBlue = [&](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == blue) return true;
        return false;
    };
    const QImage focused = link->grab().toImage();
    if (const char* dir = std::getenv("QINGHE_PICTURES"))
        focused.save(QString::fromLocal8Bit(dir) + "/link-focused.png");
    EXPECT_TRUE(edgeIsBlue(focused));
    link->clearFocus();
    EXPECT_FALSE(anyBlue(link->grab().toImage()));
}

// With no way to open a page, the teacher is told, with the address to type.
TEST_F(DownloadLink, APageThatCannotBeOpenedGetsABoxWithItsAddress) {
    urls.opens = false;
    click(button(forms::role::kOpenSettings));
    click(downloadLink());
    ASSERT_EQ(urls.opened.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, "提示");
    EXPECT_EQ(messages.shown[0].first,
              "无法打开下载页面。\n请在浏览器的地址栏中输入以下网址：\n" + std::string(forms::kDownloadUrl));
    EXPECT_EQ(messages.kinds[0], platform::BoxKind::Warning);
    EXPECT_EQ(messages.owners[0], static_cast<std::uintptr_t>(settingsWindow()->winId()));
}

// xdg-open may fail long after the click: the box comes then, over the
// settings window, or over the main window once the settings window has
// been closed; nothing comes of one that opens the page.
TEST_F(DownloadLink, AFailureReportedLaterGetsTheBoxOverAWindowStillOpen) {
    click(button(forms::role::kOpenSettings));
    click(downloadLink());
    click(downloadLink());
    ASSERT_EQ(urls.failLater.size(), 2u);
    EXPECT_TRUE(messages.shown.empty()) << "a box before the system answered";
    const auto mainId = static_cast<std::uintptr_t>(mainWindow()->winId());
    const auto settingsId = static_cast<std::uintptr_t>(settingsWindow()->winId());
    urls.failLater[0]();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.owners[0], settingsId);
    settingsWindow()->close();
    flushDeletes();
    ASSERT_EQ(form(forms::role::kSettingsWindow), nullptr);
    urls.failLater[1]();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first,
              "无法打开下载页面。\n请在浏览器的地址栏中输入以下网址：\n" + std::string(forms::kDownloadUrl));
    EXPECT_EQ(messages.owners[1], mainId);
}

// In the program's own box, the address can be selected with the mouse and
// copied with Ctrl+C.
TEST_F(DownloadLink, TheAddressInTheBoxCanBeSelectedWithTheMouseAndCopied) {
    urls.opens = false;
    click(button(forms::role::kOpenSettings));
    click(downloadLink());
    ASSERT_EQ(messages.shown.size(), 1u);
    QApplication::clipboard()->clear();
    QString selected, copied;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(text, nullptr);
        // From the end of the text back along the last line, the address.
        const QRect area = text->contentsRect();
        QTest::mousePress(text, Qt::LeftButton, {}, area.bottomRight());
        QTest::mouseMove(text, area.bottomLeft());
        QTest::mouseRelease(text, Qt::LeftButton, {}, area.bottomLeft());
        selected = text->selectedText();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        box->accept();
    });
    toolkit->messageBox().show(messages.shown[0].first, messages.shown[0].second);
    EXPECT_EQ(selected, qt(forms::kDownloadUrl));
    EXPECT_EQ(copied, qt(forms::kDownloadUrl));
}

}  // namespace
