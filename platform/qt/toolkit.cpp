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
    // The desktop's own dialog where it has one, Qt's otherwise. It opens
    // in the folder with the name filled in, even where a folder of that
    // name is in the way there, which a path to it would open instead.
    std::optional<std::string> chooseSavePath(std::string_view folder, std::string_view fileName,
                                              std::uintptr_t owner) override {
        QFileDialog dialog(ownerOf(owner), QStringLiteral("保存中奖名单"), toQt(folder),
                           QStringLiteral("文本文件 (*.txt)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(toQt(fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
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
// 撤销, the dictionary's form of Windows' 撤消; and Qt's save dialog, where
// the desktop has none of its own, worded as Qt's Chinese translation has
// it, but where Windows' save dialog words it otherwise (文件名, 大小, its
// question before a file is replaced). Qt's other texts never show in this
// program.
class QtTexts final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        struct Text {
            const char* context;
            const char* english;
            const char* chinese;
        };
        static const Text kTexts[] = {
            {"QLineEdit", "&Undo", "撤销(&U)"},
            {"QLineEdit", "&Redo", "重做(&R)"},
            {"QLineEdit", "Cu&t", "剪切(&T)"},
            {"QLineEdit", "&Copy", "复制(&C)"},
            {"QLineEdit", "&Paste", "粘贴(&P)"},
            {"QLineEdit", "Delete", "删除(&D)"},
            {"QLineEdit", "Select All", "全选(&A)"},
            {"QFileDialog", "Look in:", "查找范围："},
            {"QFileDialog", "File &name:", "文件名(&N)："},
            {"QFileDialog", "Files of type:", "保存类型："},
            {"QFileDialog", "&Save", "保存(&S)"},
            {"QFileDialog", "&Open", "打开(&O)"},
            {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗？"},
            {"QFileDialog", "Back", "后退"},
            {"QFileDialog", "Forward", "前进"},
            {"QFileDialog", "Parent Directory", "上一级"},
            {"QFileDialog", "Create New Folder", "新建文件夹"},
            {"QFileDialog", "List View", "列表"},
            {"QFileDialog", "Detail View", "详细信息"},
            {"QFileDialog", "Go back", "后退"},
            {"QFileDialog", "Go forward", "前进"},
            {"QFileDialog", "Go to the parent directory", "转到上一级文件夹"},
            {"QFileDialog", "Create a New Folder", "新建一个文件夹"},
            {"QFileDialog", "Change to list view mode", "以列表显示"},
            {"QFileDialog", "Change to detail view mode", "显示详细信息"},
            {"QFileDialog", "List of places and bookmarks", "位置和书签"},
            {"QFileDialog", "Sidebar", "侧边栏"},
            {"QFileDialog", "Files", "文件"},
            {"QFileDialog", "&Rename", "重命名(&R)"},
            {"QFileDialog", "&Delete", "删除(&D)"},
            {"QFileDialog", "Show &hidden files", "显示隐藏的文件(&H)"},
            {"QFileDialog", "&New Folder", "新建文件夹(&N)"},
            {"QFileDialog", "New Folder", "新建文件夹"},
            {"QFileDialog", "All Files (*)", "所有文件 (*)"},
            {"QFileSystemModel", "Computer", "计算机"},
            {"QFileSystemModel", "Name", "名称"},
            {"QFileSystemModel", "Size", "大小"},
            {"QFileSystemModel", "Type", "类型"},
            {"QFileSystemModel", "Date Modified", "修改日期"},
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QPlatformTheme", "Save", "保存"},
            {"QPlatformTheme", "Open", "打开"},
            {"QPlatformTheme", "Cancel", "取消"},
            {"QPlatformTheme", "OK", "确定"},
            {"QPlatformTheme", "&Yes", "是(&Y)"},
            {"QPlatformTheme", "&No", "否(&N)"},
        };
        if (!context || !source) return {};
        for (const Text& t : kTexts)
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.english) == 0)
                return QString::fromUtf8(t.chinese);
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
