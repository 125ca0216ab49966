#include "core/export.h"

namespace core {
namespace {

constexpr std::string_view kTitle = "提示";
constexpr std::string_view kDone = "导出完毕";

// A number in decimal digits. (std::to_string would bring the C library's
// printf into the Windows exe, some 8 KB of it.)
std::string decimal(unsigned long n) {
    std::string digits;
    do digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    while ((n /= 10) != 0);
    return digits;
}

// Whether this is the Windows program, whose boxes name Windows' own settings.
constexpr bool kWindows = platform::kPathSeparator == '\\';

std::string folderOf(std::string_view path) {
    const std::size_t separator = path.find_last_of(platform::kPathSeparator);
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

std::string quoted(std::string_view text) { return "“" + std::string(text) + "”"; }

constexpr std::string_view kCopyElsewhere = "请把程序复制到桌面或自己的文件夹里再导出";

// How a save of the list file at `path` went. A list file the user marked
// read-only is one they want kept, and is not replaced.
struct Saved {
    platform::FileError error;
    bool readOnly = false;
    bool hadOldFile = false;
    explicit operator bool() const { return !error && !readOnly; }
};

Saved saveListFile(const std::string& path, const std::string& bytes) {
    Saved saved;
    saved.hadOldFile = platform::isFile(path);
    if (platform::isReadOnlyFile(path)) {
        saved.readOnly = true;
        return saved;
    }
    saved.error = platform::replaceFile(path, bytes);
    if (saved.error.folder.empty()) saved.error.folder = folderOf(path);
    return saved;
}

std::string reasonOf(const Saved& saved) { return saved.readOnly ? readOnlyReason() : reasonFor(saved.error); }

std::string adviceOf(const Saved& saved) { return saved.readOnly ? readOnlyAdvice() : adviceFor(saved.error.problem); }

// What the user reads when the save at `path` failed.
std::string failureOf(const Saved& saved, const std::string& path) {
    // Said only where it helps: after a refusal because of the read-only
    // mark, the file is plainly as it was.
    const bool kept = saved.hadOldFile && !saved.readOnly && !saved.error.oldFileGone;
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
    std::string text = "导出失败：" + std::string(reason) + "。";
    if (oldFileKept) text += "\n原有的名单文件保持不变。";
    return text + "\n" + std::string(advice) + "。\n文件位置：" + std::string(path);
}

std::string fallbackFailureText(std::string_view programReason, std::string_view documentsReason,
                                std::string_view advice, std::string_view path) {
    return "导出失败：" + std::string(programReason) + "；\n改存到文档文件夹也失败了：" + std::string(documentsReason) +
           "。\n" + std::string(advice) + "。\n文件位置：" + std::string(path);
}

std::string reasonFor(const platform::FileError& error) {
    using platform::FileProblem;
    const std::string folder = quoted(error.folder);
    switch (error.problem) {
        case FileProblem::NoPermission:
            return "没有在文件夹" + folder + "中保存文件的权限";
        case FileProblem::ReadOnlyDisk:
            return "文件夹" + folder + "所在的磁盘是只读的";
        case FileProblem::DiskFull:
            return "文件夹" + folder + "所在的磁盘空间不足";
        case FileProblem::TooLarge:
            return "名单文件超出了系统允许本程序保存的大小";
        case FileProblem::NoFolder:
            return error.folder.empty() ? std::string("要保存名单的文件夹不存在") : "文件夹" + folder + "不存在";
        case FileProblem::FolderInTheWay:
            return "文件夹" + folder + "中已有一个名为" + quoted(kExportFileName) + "的文件夹";
        case FileProblem::InUse:
            return "名单文件正在另一个程序里打开着";
        case FileProblem::ForeignLink:
            return "名单文件是另一个用户在共用文件夹" + folder + "里放的链接，为安全起见没有保存";
        case FileProblem::PathTooLong:
            return "文件夹" + folder + "的路径太长，系统无法在其中保存名单";
        case FileProblem::Blocked:
            return "系统的“受控制文件夹的访问”不允许本程序在文件夹" + folder + "中保存文件";
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "在文件夹" + folder + "中保存名单时出现系统错误（代码 " + decimal(error.systemCode) + "）";
}

std::string adviceFor(platform::FileProblem problem) {
    using platform::FileProblem;
    switch (problem) {
        case FileProblem::NoPermission:
        case FileProblem::ReadOnlyDisk:
            return std::string(kCopyElsewhere);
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
        case FileProblem::ForeignLink:
            return "请删除这个链接，再导出一次";
        case FileProblem::PathTooLong:
            return kWindows ? "请把程序复制到路径较短的文件夹里再导出，例如 D:\\抽签"
                            : "请把程序复制到路径较短的文件夹里再导出";
        case FileProblem::Blocked:
            return "请在“Windows 安全中心”里允许本程序，或询问管理这台电脑的人";
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "请再导出一次；如果仍然失败，请询问管理这台电脑的人";
}

std::string readOnlyReason() { return "名单文件是只读的，新的名单没有保存"; }

std::string readOnlyAdvice() {
    return kWindows ? "请去掉这个文件的“只读”属性（右键 → 属性），再导出一次"
                    : "请允许修改这个文件（属性 → 权限），再导出一次";
}

std::string unrepresentableReason(std::string_view entry) {
    return "名单中的" + quoted(entry) + "无法用系统的编码保存";
}

std::string unrepresentableAdvice() {
    return kWindows ? "请把系统区域设置改为中文(简体)（控制面板 → 区域 → 管理 → 更改系统区域设置）"
                    : "请在中文的 UTF-8 区域设置（如 zh_CN.UTF-8）下启动本程序";
}

std::string noFolderText() { return "导出失败：找不到可以保存名单的文件夹。\n" + std::string(kCopyElsewhere) + "。"; }

std::string doneElsewhereText(std::string_view path) {
    return std::string(kDone) + "\n名单已保存到：\n" + std::string(path);
}

bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage, std::uintptr_t owner) {
    const auto fail = [&](const std::string& text) {
        box.show(text, kTitle, platform::BoxKind::Warning, owner);
        return false;
    };
    const auto done = [&](const std::string& text) {
        // Only now: the file is complete and closed.
        box.show(text, kTitle, platform::BoxKind::Note, owner);
        return true;
    };

    // An installed program's folder is not for the list: it goes to the
    // documents folder straight away.
    const std::string documents = folders.program.empty() && folders.documents ? folders.documents() : std::string();
    if (folders.program.empty() && documents.empty()) return fail(noFolderText());
    const std::string path = exportPath(folders.program.empty() ? documents : folders.program);

    // Every line is converted before the disk is touched.
    std::vector<std::string> entries;
    const std::int16_t count = winners.count();
    entries.reserve(static_cast<std::size_t>(count < 0 ? 0 : count));
    for (std::int16_t i = 0; i < count; ++i) entries.push_back(winners.itemAt(i));

    std::string unrepresentable;
    const auto bytes = exportBytes(entries, codePage, &unrepresentable);
    if (!bytes)
        return fail(
            failureText(unrepresentableReason(unrepresentable), unrepresentableAdvice(), path, platform::isFile(path)));

    const Saved saved = saveListFile(path, *bytes);
    // Where the list is not beside the program, the box says where it went.
    if (saved) return done(folders.program.empty() ? doneElsewhereText(path) : std::string(kDone));
    if (folders.program.empty() || !folderNotWritable(saved.error) || !folders.documents)
        return fail(failureOf(saved, path));

    // The program's folder cannot take the list: the documents folder,
    // where there is one. Should that fail too, the box says why for both.
    const std::string elsewhere = folders.documents();
    if (elsewhere.empty()) return fail(failureOf(saved, path));
    const std::string elsewherePath = exportPath(elsewhere);
    const Saved there = saveListFile(elsewherePath, *bytes);
    if (there) return done(doneElsewhereText(elsewherePath));
    const std::string advice =
        there.error.problem == platform::FileProblem::NoFolder ? adviceOf(saved) : adviceOf(there);
    return fail(fallbackFailureText(reasonOf(saved), reasonOf(there), advice, path));
}

}  // namespace core
