#include "core/export.h"

#include <initializer_list>

namespace core {
namespace {

constexpr std::string_view kTitle = "提示";
constexpr std::string_view kDone = "导出完毕";

// Whether this is the Windows program, whose boxes name Windows' own settings.
constexpr bool kWindows = platform::kPathSeparator == '\\';

std::string folderOf(std::string_view path) {
    const std::size_t separator = path.find_last_of(platform::kPathSeparator);
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

// The pieces one after another: far less code in the Windows exe than a
// chain of std::string additions.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const auto piece : pieces) text += piece;
    return text;
}

constexpr std::string_view kCopyElsewhere = "请把程序复制到桌面或自己的文件夹里再导出";

// How a save of the list file at `path` went. A list file the user marked
// read-only is one they want kept, and is not replaced.
struct Saved {
    platform::FileError error;
    bool readOnly = false;
    explicit operator bool() const { return !error && !readOnly; }
};

Saved saveListFile(const std::string& path, const std::string& bytes) {
    Saved saved;
    if (platform::isReadOnlyFile(path)) {
        saved.readOnly = true;
        return saved;
    }
    saved.error = platform::replaceFile(path, bytes);
    if (saved.error.folder.empty()) saved.error.folder = folderOf(path);
    return saved;
}

std::string reasonOf(const Saved& saved) {
    if (saved.readOnly) return std::string(readOnlyReason());
    return reasonFor(saved.error);
}

std::string_view adviceOf(const Saved& saved) {
    return saved.readOnly ? readOnlyAdvice() : adviceFor(saved.error.problem);
}

// What the user reads when the save at `path` failed.
std::string failureOf(const Saved& saved, const std::string& path) {
    // Said only where the old file was seen as it was after the failure,
    // and where it helps: after a refusal because of the read-only mark, the
    // file is plainly as it was.
    const bool kept = !saved.readOnly && saved.error.oldFileKept;
    return failureText(reasonOf(saved), adviceOf(saved), path, kept);
}

// The program's folder could not take a new file at all: it is not the
// user's to write (an installed program's), rather than full or missing; or
// its path leaves no room for the file's name.
bool folderNotWritable(const platform::FileError& error) {
    return error.creating && (error.problem == platform::FileProblem::NoPermission ||
                              error.problem == platform::FileProblem::ReadOnlyDisk ||
                              error.problem == platform::FileProblem::PathTooLong);
}

}  // namespace

std::string exportPath(std::string_view folder) {
    std::string path(folder);
    path += platform::kPathSeparator;
    path += kExportFileName;
    return path;
}

std::optional<std::string> exportBytes(std::span<const std::string> entries, platform::CodePage codePage,
                                       std::string* unrepresentable) {
    // One conversion for the whole file: CR LF is the same two bytes in every
    // code page the program writes, and a converter is costly to set up.
    std::string text;
    for (const auto& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    if (auto bytes = platform::toCodePage(text, codePage)) return bytes;

    // Something has no form in the code page: find the first entry that does not.
    if (unrepresentable) {
        for (const auto& entry : entries) {
            if (!platform::toCodePage(entry, codePage)) {
                *unrepresentable = entry;
                break;
            }
        }
    }
    return std::nullopt;
}

std::string failureText(std::string_view reason, std::string_view advice, std::string_view path, bool oldFileKept) {
    return join({"导出失败：", reason, "。", oldFileKept ? "\n原有的名单文件保持不变。" : "", "\n", advice,
                 "。\n文件位置：", path});
}

std::string fallbackFailureText(std::string_view programReason, std::string_view documentsReason,
                                std::string_view advice, std::string_view path) {
    return join({"导出失败：", programReason, "；\n改存到文档文件夹也失败了：", documentsReason, "。\n", advice,
                 "。\n文件位置：", path});
}

std::string reasonFor(const platform::FileError& error) {
    using platform::FileProblem;
    // The sentence around the folder's name, or without it.
    std::string_view before = "文件夹", after;
    switch (error.problem) {
        case FileProblem::NoPermission:
            before = "无权在文件夹";
            after = "中保存文件";
            break;
        case FileProblem::ReadOnlyDisk:
            after = "所在的磁盘是只读的";
            break;
        case FileProblem::DiskFull:
            after = "所在的磁盘空间不足";
            break;
        case FileProblem::TooLarge:
            return "名单文件超出了系统允许本程序保存的大小";
        case FileProblem::NoFolder:
            if (error.folder.empty()) return "要保存名单的文件夹不存在";
            after = "不存在";
            break;
        case FileProblem::FolderInTheWay:
            after = "中已有同名的文件夹";
            break;
        case FileProblem::InUse:
            return "名单文件正在另一个程序里打开着";
        case FileProblem::NewFileInUse:
            return "新的名单写好后被另一个程序（例如杀毒软件）占用着，没能保存为名单文件";
        case FileProblem::ForeignLink:
            before = "名单文件是另一个用户在共用文件夹";
            after = "里放的链接，为安全起见没有保存";
            break;
        case FileProblem::PathTooLong:
            after = "的路径太长，系统无法在其中保存名单";
            break;
        case FileProblem::Blocked:
            before = "系统的“受控制文件夹的访问”不允许本程序在文件夹";
            after = "中保存文件";
            break;
        case FileProblem::DiskGone:
            after = "所在的磁盘或网络位置无法访问";
            break;
        case FileProblem::None:
        case FileProblem::Other:
            return join({"在文件夹“", error.folder, "”中保存名单时出现系统错误（代码 ",
                         platform::decimal(error.systemCode), "）"});
    }
    return join({before, "“", error.folder, "”", after});
}

std::string_view adviceFor(platform::FileProblem problem) {
    using platform::FileProblem;
    switch (problem) {
        case FileProblem::NoPermission:
        case FileProblem::ReadOnlyDisk:
            return kCopyElsewhere;
        case FileProblem::DiskFull:
            return "请删除一些不需要的文件，腾出磁盘空间，再导出一次";
        case FileProblem::TooLarge:
            return "请询问管理这台电脑的人";
        case FileProblem::NoFolder:
            return "请确认这个文件夹还在（例如 U 盘没有拔出），再导出一次";
        case FileProblem::FolderInTheWay:
            return "请把那个文件夹改名或移走，再导出一次";
        case FileProblem::InUse:
            return "请在那个程序里关闭它，再导出一次";
        case FileProblem::NewFileInUse:
            return "请稍等一会儿再导出一次；如果仍然失败，请询问管理这台电脑的人";
        case FileProblem::ForeignLink:
            return "请删除这个链接，再导出一次";
        case FileProblem::PathTooLong:
            return kWindows ? "请把程序复制到路径较短的文件夹里再导出，例如 D:\\抽签"
                            : "请把程序复制到路径较短的文件夹里再导出";
        case FileProblem::Blocked:
            return "请在“Windows 安全中心”里允许本程序，或询问管理这台电脑的人";
        case FileProblem::DiskGone:
            return "请检查 U 盘是否拔出，网络是否断开，再导出一次";
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "请再导出一次；如果仍然失败，请询问管理这台电脑的人";
}

std::string_view readOnlyReason() { return "名单文件是只读的，新的名单没有保存"; }

std::string_view readOnlyAdvice() {
    return kWindows ? "请在文件属性里去掉“只读”，再导出一次" : "请允许修改这个文件（属性 → 权限），再导出一次";
}

std::string unrepresentableReason(std::string_view entry) {
    return join({"名单中的“", entry, "”无法用系统的编码保存"});
}

std::string_view unrepresentableAdvice() {
    return kWindows ? "请把系统区域设置改为中文(简体)（控制面板 → 区域 → 管理 → 更改系统区域设置）"
                    : "请在中文的 UTF-8 区域设置（如 zh_CN.UTF-8）下启动本程序";
}

std::string noFolderText() { return join({"导出失败：找不到可以保存名单的文件夹。\n", kCopyElsewhere, "。"}); }

std::string doneElsewhereText(std::string_view path) { return join({kDone, "\n名单已保存到：\n", path}); }

namespace {

// The export itself; `text` is what the box is to say, once the file is
// complete and closed or has failed. Returns whether it was written.
bool exportTo(const platform::ListBox& winners, const ExportFolders& folders, platform::CodePage codePage,
              std::string& text) {
    // An installed program's folder is not for the list: it goes to the
    // documents folder straight away.
    const std::string documents = folders.program.empty() && folders.documents ? folders.documents() : std::string();
    if (folders.program.empty() && documents.empty()) {
        text = noFolderText();
        return false;
    }
    const std::string path = exportPath(folders.program.empty() ? documents : folders.program);

    // Every line is converted before the disk is touched.
    std::vector<std::string> entries;
    const std::int16_t count = winners.count();
    entries.reserve(static_cast<std::size_t>(count < 0 ? 0 : count));
    for (std::int16_t i = 0; i < count; ++i) entries.push_back(winners.itemAt(i));

    std::string unrepresentable;
    const auto bytes = exportBytes(entries, codePage, &unrepresentable);
    if (!bytes) {
        text =
            failureText(unrepresentableReason(unrepresentable), unrepresentableAdvice(), path, platform::isFile(path));
        return false;
    }

    const Saved saved = saveListFile(path, *bytes);
    // Where the list is not beside the program, the box says where it went.
    if (saved) {
        text = folders.program.empty() ? doneElsewhereText(path) : std::string(kDone);
        return true;
    }
    // The program's folder cannot take the list: the documents folder,
    // where there is one. Should that fail too, the box says why for both.
    const std::string elsewhere = !folders.program.empty() && folderNotWritable(saved.error) && folders.documents
                                      ? folders.documents()
                                      : std::string();
    if (elsewhere.empty()) {
        text = failureOf(saved, path);
        return false;
    }
    const std::string elsewherePath = exportPath(elsewhere);
    const Saved there = saveListFile(elsewherePath, *bytes);
    if (there) {
        text = doneElsewhereText(elsewherePath);
        return true;
    }
    const std::string_view advice =
        there.error.problem == platform::FileProblem::NoFolder ? adviceOf(saved) : adviceOf(there);
    text = fallbackFailureText(reasonOf(saved), reasonOf(there), advice, path);
    return false;
}

}  // namespace

bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage, std::uintptr_t owner) {
    std::string text;
    const bool written = exportTo(winners, folders, codePage, text);
    box.show(text, kTitle, written ? platform::BoxKind::Note : platform::BoxKind::Warning, owner);
    return written;
}

}  // namespace core
