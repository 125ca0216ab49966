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

// What the user reads when an export fails. An old list file, where there
// is one, is as it was: the user is told so.
std::string exportFailureText(std::string_view why, std::string_view path, bool hadOldFile) {
    std::string text = "导出失败：" + std::string(why) + "。";
    if (hadOldFile) text += "原来的名单文件没有改动。";
    return text + "\n文件：" + std::string(path);
}

// Puts the bytes in the list file at `path`; otherwise what the user is to read.
std::optional<std::string> writeListFile(const std::string& path, const std::string& bytes,
                                         platform::FileError& error) {
    error = {};
    const bool hadOldFile = platform::isFile(path);
    // A list file the user marked read-only is one they want kept.
    if (platform::isReadOnlyFile(path)) return exportFailureText("名单文件是只读的，没有替换它", path, hadOldFile);
    error = platform::replaceFile(path, bytes);
    if (error.folder.empty()) error.folder = path.substr(0, path.find_last_of(platform::kPathSeparator));
    if (error) return exportFailureText(reasonFor(error), path, hadOldFile);
    return std::nullopt;
}

// The program's folder could not take a new file at all: it is not the
// user's to write (an installed program's), rather than full or missing.
bool folderNotWritable(const platform::FileError& error) {
    return error.creating && (error.problem == platform::FileProblem::NoPermission ||
                              error.problem == platform::FileProblem::ReadOnlyDisk);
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

std::string reasonFor(const platform::FileError& error) {
    using platform::FileProblem;
    switch (error.problem) {
        case FileProblem::NoPermission:
            return "没有在这个文件夹里写文件的权限";
        case FileProblem::ReadOnlyDisk:
            return "这个文件夹所在的磁盘是只读的";
        case FileProblem::DiskFull:
            return "磁盘空间不足";
        case FileProblem::TooLarge:
            return "文件超出了系统允许的大小";
        case FileProblem::NoFolder:
            return error.folder.empty() ? std::string("要保存名单的文件夹不存在")
                                        : "文件夹“" + error.folder + "”不存在";
        case FileProblem::FolderInTheWay:
            return "那里已有一个同名的文件夹";
        case FileProblem::InUse:
            return "名单文件正在另一个程序里打开着，请在那个程序里关闭它，再导出一次";
        case FileProblem::ForeignLink:
            return "名单文件是另一个用户在这个共用文件夹里放的链接，为安全起见没有写入";
        case FileProblem::PathTooLong:
            return "文件的路径太长，系统无法保存";
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "系统错误（代码 " + decimal(error.systemCode) + "）";
}

bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage) {
    // An installed program's folder is not for the list: it goes to the
    // documents folder straight away.
    const std::string documents = folders.program.empty() && folders.documents ? folders.documents() : std::string();
    if (folders.program.empty() && documents.empty()) {
        box.show("导出失败：找不到可以保存名单的文件夹。", kTitle);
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
        box.show(
            exportFailureText("名单中的“" + unrepresentable + "”无法用系统的编码保存", path, platform::isFile(path)),
            kTitle);
        return false;
    }

    platform::FileError error;
    auto failure = writeListFile(path, *bytes, error);
    if (!failure) {
        // Only now: the file is complete and closed. Where it is not beside
        // the program, the box says where it went.
        box.show(folders.program.empty() ? std::string(kDone) + "\n" + path : std::string(kDone), kTitle);
        return true;
    }
    if (!folders.program.empty() && folderNotWritable(error) && folders.documents) {
        if (const std::string elsewhere = folders.documents(); !elsewhere.empty()) {
            const std::string elsewherePath = exportPath(elsewhere);
            failure = writeListFile(elsewherePath, *bytes, error);
            if (!failure) {
                box.show(std::string(kDone) + "\n" + elsewherePath, kTitle);
                return true;
            }
        }
    }
    box.show(*failure, kTitle);
    return false;
}

}  // namespace core
