#include "platform/qt/accessible.h"
#include "platform/qt/controls.h"
#include "platform/qt/form.h"
#include "platform/qt/qt_toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::qt {
namespace {

// Over the window whose control asked for it, with the warning icon when
// something failed.
class QtMessageBox final : public MessageBox {
public:
    void show(std::string_view text, std::string_view title, BoxKind kind, std::uintptr_t owner) override {
        QWidget* parent = owner ? QWidget::find(static_cast<WId>(owner)) : nullptr;
        QMessageBox box(kind == BoxKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, toQt(title), toQt(text),
                        QMessageBox::NoButton, parent);
        box.setWindowIcon(appIcon());
        // The text can be selected with the mouse and copied with Ctrl+C
        // (Windows' own boxes copy theirs with Ctrl+C): an address to type
        // into a browser, or a file's path.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
    }
    bool ask(std::string_view text, std::string_view title, std::uintptr_t owner) override {
        QMessageBox box(QMessageBox::Warning, toQt(title), toQt(text), QMessageBox::NoButton, ownerOf(owner));
        box.setWindowIcon(appIcon());
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    std::optional<std::string> chooseSavePath(std::string_view folder, std::string_view fileName,
                                              std::uintptr_t owner) override {
        const QString start = QDir(toQt(folder)).filePath(toQt(fileName));
        const QString chosen = QFileDialog::getSaveFileName(ownerOf(owner), QStringLiteral("保存中奖名单"), start,
                                                            QStringLiteral("文本文件 (*.txt)"));
        if (chosen.isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(chosen).toStdString();
    }

private:
    static QWidget* ownerOf(std::uintptr_t owner) { return owner ? QWidget::find(static_cast<WId>(owner)) : nullptr; }
};

// The program's own face on Linux, built into it (platform/qt/CMakeLists.txt)
// and read in place: FreeType takes the glyphs straight from the program's
// image. Builds for other systems have none.
void addOwnFace() {
    const QResource face(QStringLiteral(":/qinghe/qinghe-sans.otf"));
    if (!face.isValid()) return;
    const QByteArray data =
        face.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()), static_cast<qsizetype>(face.size()))
            : face.uncompressedData();
    if (QFontDatabase::addApplicationFontFromData(data) < 0)
        std::fprintf(stderr, "qinghe: the built-in face did not load\n");
}

// Qt's own texts that the user can see, in Chinese: the speed box's
// right-click menu, worded as Windows' own edit boxes word it, but for
// 撤销, the dictionary's form of Windows' 撤消. Qt's other texts never show
// in this program.
class QtTexts final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const std::pair<const char*, const char*> kLineEdit[] = {
            {"&Undo", "撤销(&U)"},  {"&Redo", "重做(&R)"},  {"Cu&t", "剪切(&T)"},       {"&Copy", "复制(&C)"},
            {"&Paste", "粘贴(&P)"}, {"Delete", "删除(&D)"}, {"Select All", "全选(&A)"},
        };
        if (!context || !source || std::strcmp(context, "QLineEdit") != 0) return {};
        for (const auto& [english, chinese] : kLineEdit)
            if (std::strcmp(source, english) == 0) return QString::fromUtf8(chinese);
        return {};
    }
};

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// What the user reads when there is no desktop to show the window on, and
// why, in a few words.
std::string noDesktop(const std::string& why) {
    return "青禾抽签：找不到可以显示窗口的桌面（" + why + "）。请在图形桌面中启动本程序。";
}

// Qt's messages while the application object is made. When Qt finds no
// desktop, with neither DISPLAY nor WAYLAND_DISPLAY set or with a display
// that cannot be reached (a server that has gone, say), it ends the program
// with English lines about reinstalling and an abort. Held back here, a
// fatal message gives way to the program's own sentence and the exit status
// of a missing display; when Qt starts, the messages held back are passed
// on as they came.
class StartupMessages {
public:
    StartupMessages() { previous_ = qInstallMessageHandler(&StartupMessages::hold); }
    ~StartupMessages() {
        qInstallMessageHandler(previous_);
        for (const Held& m : held_)
            qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
        held_.clear();
    }

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            const std::string where = isSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY";
            const std::string why = isSet(where.c_str()) ? "连不上 " + where + " 所指的 " + std::getenv(where.c_str())
                                                         : std::string("DISPLAY 和 WAYLAND_DISPLAY 均未设置");
            std::fprintf(stderr, "%s\n", noDesktop(why).c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        held_.push_back({type, context.category ? context.category : "default", text});
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends
// the process unless it is ignored; ignored, the write fails with EFBIG and
// the export can say so, with the list still on screen.
void ignoreFileSizeSignal() {
    struct sigaction action{};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

class QtToolkit final : public Toolkit {
public:
    QtToolkit() {
        ignoreFileSizeSignal();
        if (!QApplication::instance()) {
            const StartupMessages messages;
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
        // Fusion paints buttons in the palette's white; it is Qt's own default
        // on Linux, so only another system's default style is replaced.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        addOwnFace();
        QCoreApplication::installTranslator(&texts_);
        QApplication::setQuitOnLastWindowClosed(false);  // the program ends when the main window goes
        QApplication::setWindowIcon(appIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral("qinghe"));  // matches the installed menu entry
        installAccessibleInterfaces();
    }

    std::unique_ptr<Form> load(const Window& description) override { return std::make_unique<QtForm>(description); }
    MessageBox& messageBox() override { return messageBox_; }
    int run() override { return QApplication::exec(); }
    void quit() override { QCoreApplication::quit(); }

private:
    // Qt keeps references to these for the application's lifetime.
    int argc_ = 1;
    char name_[7] = "qinghe";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    QtTexts texts_;  // leaves the application as it goes
    QtMessageBox messageBox_;
};

}  // namespace

std::unique_ptr<Toolkit> makeToolkit() { return std::make_unique<QtToolkit>(); }

}  // namespace platform::qt
