#include "platform/qt/controls.h"
#include "platform/qt/form.h"
#include "platform/qt/qt_toolkit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::qt {
namespace {

class QtMessageBox final : public MessageBox {
public:
    void show(std::string_view text, std::string_view title) override {
        QMessageBox box(QMessageBox::NoIcon, toQt(title), toQt(text), QMessageBox::NoButton);
        box.setWindowIcon(appIcon());
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
    }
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
// right-click menu, worded as Windows' own edit boxes word it. Qt's other
// texts never show in this program.
class QtTexts final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const std::pair<const char*, const char*> kLineEdit[] = {
            {"&Undo", "撤消(&U)"},  {"&Redo", "重做(&R)"},  {"Cu&t", "剪切(&T)"},       {"&Copy", "复制(&C)"},
            {"&Paste", "粘贴(&P)"}, {"Delete", "删除(&D)"}, {"Select All", "全选(&A)"},
        };
        if (!context || !source || std::strcmp(context, "QLineEdit") != 0) return {};
        for (const auto& [english, chinese] : kLineEdit)
            if (std::strcmp(source, english) == 0) return QString::fromUtf8(chinese);
        return {};
    }
};

// What the user reads when there is no desktop to show the window on, and
// why, in a few words.
std::string noDesktop(const std::string& why) {
    return "青禾抽签：找不到可以显示窗口的桌面（" + why + "）。请在图形桌面中启动本程序。";
}

// Qt's messages while the application object is made. When Qt cannot reach
// the display that DISPLAY or WAYLAND_DISPLAY names (a server that has gone,
// say), it ends the program with English lines about reinstalling and an
// abort. Held back here, a fatal message gives way to the program's own
// sentence and the exit status of a missing display; when Qt starts, the
// messages held back are passed on as they came.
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
            const char* display = std::getenv("WAYLAND_DISPLAY");
            std::string where = display && *display ? "WAYLAND_DISPLAY" : "DISPLAY";
            const char* value = std::getenv(where.c_str());
            std::fprintf(stderr, "%s\n", noDesktop("连不上 " + where + " 所指的 " + (value ? value : "")).c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        held_.push_back({type, context.category ? context.category : "default", text});
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

class QtToolkit final : public Toolkit {
public:
    QtToolkit() {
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

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::optional<std::string> missingDisplay() {
#if defined(_WIN32) || defined(__APPLE__)
    return std::nullopt;
#else
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform ? platform : "";
    const bool needsDesktop = name.empty() || name.rfind("xcb", 0) == 0 || name.rfind("wayland", 0) == 0;
    if (!needsDesktop || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return std::nullopt;
    return noDesktop("DISPLAY 和 WAYLAND_DISPLAY 均未设置");
#endif
}

std::unique_ptr<Toolkit> makeToolkit() { return std::make_unique<QtToolkit>(); }

}  // namespace platform::qt
