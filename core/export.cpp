#include "core/export.h"

#include <initializer_list>

namespace core {
namespace {

constexpr std::string_view kTitle = "提示";
constexpr std::string_view kDone = "导出完毕";
// On a line of its own in every box after a failure: nothing the box says
// to do costs the list, and the teacher can read that it is safe.
constexpr std::string_view kListStillThere = "窗口里的名单还在，没有丢失。";

using platform::kWindows;

std::string folderOf(std::string_view path) {
    const std::size_t separator = path.find_last_of(platform::kPathSeparator);
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

std::string_view nameOf(std::string_view path) {
    const std::size_t separator = path.find_last_of(platform::kPathSeparator);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The pieces one after another: far less code in the Windows exe than a
// chain of std::string additions.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const auto piece : pieces) text += piece;
    return text;
}

// A folder as the user reads it: a drive's root is "T:\", as Explorer
// writes it, not "T:".
std::string shown(std::string_view folder) {
    std::string text(folder);
    if (kWindows && text.size() == 2 && text[1] == ':') text += '\\';
    return text;
}

// The documents folder as the user knows it: Windows' "文档" (the shell's
// name for it, wherever it was moved), and on Linux the folder's own name,
// which is the home folder's where the desktop names none.
std::string documentsNameOf(std::string_view folder) {
    if (kWindows) return "文档";
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return std::string(nameOf(folder));
}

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

// Why the save at `path` failed. In a failure box, whose 保存位置 line gives
// the path, a path too long is not said twice: such a path fills several
// lines, and twice over it can push the box's buttons off a small screen.
std::string reasonOf(const Saved& saved, std::string_view path, bool pathShown = true) {
    if (saved.readOnly) return std::string(readOnlyReason());
    if (pathShown && saved.error.problem == platform::FileProblem::PathTooLong) return std::string(pathTooLongReason());
    return reasonFor(saved.error, nameOf(path));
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
    return failureText(reasonOf(saved, path), adviceOf(saved), path, kept);
}

// The program's folder cannot take the list, where the documents folder
// may: it is not the user's to write (an installed program's), its disk is
// full or gone (a USB stick pulled out, a share's server stopped: the
// documents folder is often on another), or its path leaves no room for the
// file's name. A folder that is missing, a file held open or a folder in the
// way are the teacher's to mend where they chose to be.
bool documentsMayTakeIt(const platform::FileError& error) {
    using platform::FileProblem;
    return (error.creating &&
            (error.problem == FileProblem::NoPermission || error.problem == FileProblem::ReadOnlyDisk ||
             error.problem == FileProblem::PathTooLong)) ||
           error.problem == FileProblem::DiskFull || error.problem == FileProblem::DiskGone;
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

std::string utf8ExportBytes(std::span<const std::string> entries) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& entry : entries) {
        bytes += entry;
        bytes += "\r\n";
    }
    return bytes;
}

std::string failureText(std::string_view reason, std::string_view advice, std::string_view path, bool oldFileKept) {
    return join({"导出失败：", reason, "。\n", oldFileKept ? "原有的名单文件保持不变。\n" : "", kListStillThere, "\n",
                 advice, "。\n保存位置：", path});
}

std::string fallbackFailureText(std::string_view programReason, std::string_view programAdvice,
                                std::string_view documentsName, std::string_view documentsReason,
                                std::string_view documentsAdvice, std::string_view programPath,
                                std::string_view documentsPath) {
    // Each reason is followed by what to do about it; the same advice for
    // both is said once, after the second.
    const bool same = programAdvice == documentsAdvice;
    return join({"导出失败：", programReason, "。\n", same ? "" : programAdvice, same ? "" : "。\n", "改存到“",
                 documentsName, "”文件夹也失败了：", documentsReason, "。\n", documentsAdvice, "。\n", kListStillThere,
                 "\n保存位置：", programPath, "\n改存位置：", documentsPath});
}

std::string_view chooseAnotherPlaceQuestion() { return "要另选一个位置保存名单吗？"; }

std::string reasonFor(const platform::FileError& error, std::string_view fileName) {
    using platform::FileProblem;
    const std::string folder = shown(error.folder);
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
            return join({"文件夹“", folder, "”中有一个名为“", fileName, "”的文件夹"});
        case FileProblem::InUse:
            return "名单文件正在另一个程序里打开着";
        case FileProblem::NewFileInUse:
            return "新的名单写好后被另一个程序（例如杀毒软件）占用着，没能保存为名单文件";
        case FileProblem::ForeignLink:
            before = "名单文件是另一个用户在共享文件夹";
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
            return join({"在文件夹“", folder, "”中保存名单时出现系统错误（错误代码 ",
                         platform::decimal(error.systemCode), "）"});
    }
    return join({before, "“", folder, "”", after});
}

// Nothing here sends the teacher to another copy of the program: a new copy
// starts with an empty list.
std::string_view adviceFor(platform::FileProblem problem) {
    using platform::FileProblem;
    switch (problem) {
        case FileProblem::NoPermission:
            return "请另选一个位置保存名单，或联系这台电脑的管理员";
        case FileProblem::ReadOnlyDisk:
            return "请另选一个位置保存名单；如果是 U 盘或存储卡，请看看它的写保护开关";
        case FileProblem::DiskFull:
            return "请删除一些不需要的文件，腾出磁盘空间，再导出一次；或者另选一个位置保存名单";
        case FileProblem::TooLarge:
            return "请联系这台电脑的管理员";
        case FileProblem::NoFolder:
            return "请确认这个文件夹还在（例如 U 盘没有拔出），再导出一次";
        case FileProblem::FolderInTheWay:
            return "请把这个文件夹改名或移走，再导出一次";
        case FileProblem::InUse:
            return "请在那个程序（例如 WPS 或 Excel）里关闭这个文件，再导出一次";
        case FileProblem::NewFileInUse:
            return "请稍等一会儿再导出一次；如果仍然失败，请联系这台电脑的管理员";
        case FileProblem::ForeignLink:
            return "请删除这个链接，再导出一次";
        case FileProblem::PathTooLong:
            return "请另选一个路径较短的位置保存名单";
        case FileProblem::Blocked:
            return "请在“Windows 安全中心 → 病毒和威胁防护 → 勒索软件防护”里允许本程序，或联系这台电脑的管理员";
        case FileProblem::DiskGone:
            return "请检查 U 盘是否拔出，网络是否断开，再导出一次";
        case FileProblem::None:
        case FileProblem::Other:
            break;
    }
    return "请再导出一次；如果仍然失败，请联系这台电脑的管理员";
}

std::string_view readOnlyReason() { return "名单文件是只读的，新的名单没有保存"; }

std::string_view pathTooLongReason() { return "保存位置的路径太长，系统无法在那里保存名单"; }

// The file may be one the teacher wants kept: renaming it keeps it and
// frees the name for the new list.
std::string_view readOnlyAdvice() {
    return kWindows ? "这个文件可能是要保留的：请先把它改名，再导出一次；或者在文件属性里去掉“只读”"
                    : "这个文件可能是要保留的：请先把它改名，再导出一次；或者允许修改这个文件（属性 → 权限）";
}

std::string codePageText(std::string_view entry, std::string_view path, bool oldFileKept) {
    // Windows' own words for the setting and where it is, in Chinese and in
    // English for a Windows in another language; it takes a restart, which
    // ends the program and its list.
    constexpr std::string_view kWhy =
        kWindows ? "”不能按这台电脑的“非 Unicode 程序的语言”保存。\n" : "”不能用当前区域设置的编码保存。\n";
    constexpr std::string_view kSetting =
        kWindows ? "这个设置在：控制面板 → 区域 → 管理 → 更改系统区域设置，选“中文(简体，中国)”"
                   "（英文系统：Control Panel → Region → Administrative → Change system locale）。\n"
                   "改了设置要重新启动电脑，窗口里的名单会清空，所以请先保存名单。\n"
                 : "以后请在 UTF-8 的区域设置（如 zh_CN.UTF-8）下启动本程序；"
                   "重新启动本程序会清空窗口里的名单，所以请先保存名单。\n";
    constexpr std::string_view kUtf8 = kWindows ? "\n可以改用 UTF-8 编码保存名单，记事本和 WPS 都能正常打开。\n"
                                                : "\n可以改用 UTF-8 编码保存名单，文本编辑器和 WPS 都能正常打开。\n";
    return join({"导出失败：名单中的“", entry, kWhy, oldFileKept ? "原有的名单文件保持不变。\n" : "", kListStillThere,
                 kUtf8, kSetting, "保存位置：", path});
}

std::string_view utf8Question() { return "要改用 UTF-8 编码保存名单吗？"; }

std::string noFolderText() { return join({"导出失败：找不到可以保存名单的文件夹。\n", kListStillThere}); }

std::string_view notSavedText() { return "名单没有导出。\n窗口里的名单还在，没有丢失，可以再点“导出到txt”。"; }

std::string doneInDocumentsText(std::string_view why, std::string_view documentsName, bool oldListBeside,
                                std::string_view path) {
    return join({kDone, "\n因为", why, "，名单已改存到“", documentsName, "”文件夹。\n",
                 oldListBeside ? "程序旁边原有的“青禾中奖名单.txt”没有更新，还是以前的名单。\n" : "",
                 "名单已保存到：\n", path});
}

std::string passedOverReason(std::string_view folder) {
    return kWindows ? join({"程序是在临时文件夹“", shown(folder),
                            "”里运行的（例如在压缩包里双击打开），那里的文件以后会被删除"})
                    : join({"程序安装在系统文件夹“", folder, "”里"});
}

std::string doneElsewhereText(std::string_view path) { return join({kDone, "\n名单已保存到：\n", path}); }

namespace {

// One export: the list's bytes, then the places tried in turn, each failure
// said in a box that offers the next way to keep the list.
class Export {
public:
    Export(const ExportFolders& folders, platform::MessageBox& box, std::uintptr_t owner)
        : folders_(folders), box_(box), owner_(owner) {}

    bool run(const platform::ListBox& winners, platform::CodePage codePage) {
        // An installed program's folder is not for the list: it goes to the
        // documents folder straight away.
        const std::string& program = folders_.program;
        const std::string path =
            program.empty() ? (documents().empty() ? "" : exportPath(documents())) : exportPath(program);

        // Every line is converted before the disk is touched.
        std::vector<std::string> entries;
        const std::int16_t count = winners.count();
        entries.reserve(static_cast<std::size_t>(count < 0 ? 0 : count));
        for (std::int16_t i = 0; i < count; ++i) entries.push_back(winners.itemAt(i));

        std::string unrepresentable;
        auto converted = exportBytes(entries, codePage, &unrepresentable);
        if (!converted) {
            // The names survive only in UTF-8; the teacher says whether.
            const std::string text = codePageText(unrepresentable, path, !path.empty() && platform::isFile(path));
            if (!box_.ask(join({text, "\n", utf8Question()}), kTitle, owner_)) return notSaved();
            converted = utf8ExportBytes(entries);
        }
        bytes_ = std::move(*converted);

        if (path.empty()) return offerAnotherPlace(noFolderText());

        const Saved saved = saveListFile(path, bytes_);
        if (program.empty()) documentsMissing_ = saved.error.problem == platform::FileProblem::NoFolder;
        // Where the list is not beside the program, the box says where it
        // went, and why.
        if (saved) {
            if (program.empty())
                done(folders_.passedOver.empty()
                         ? doneElsewhereText(path)
                         : doneInDocumentsText(passedOverReason(folders_.passedOver), documentsNameOf(documents()),
                                               platform::isFile(exportPath(folders_.passedOver)), path));
            else
                done(std::string(kDone));
            return true;
        }
        // The program's folder cannot take the list: the documents folder,
        // where there is one. Should that fail too, the box says why for both.
        if (program.empty() || !documentsMayTakeIt(saved.error) || documents().empty())
            return offerAnotherPlace(failureOf(saved, path));

        const std::string elsewhere = exportPath(documents());
        const Saved there = saveListFile(elsewhere, bytes_);
        documentsMissing_ = there.error.problem == platform::FileProblem::NoFolder;
        if (there) {
            done(doneInDocumentsText(reasonOf(saved, path, false), documentsNameOf(documents()), platform::isFile(path),
                                     elsewhere));
            return true;
        }
        return offerAnotherPlace(fallbackFailureText(reasonOf(saved, path), adviceOf(saved),
                                                     documentsNameOf(documents()), reasonOf(there, elsewhere),
                                                     adviceOf(there), path, elsewhere));
    }

private:
    // The documents folder, asked for once, when first needed.
    const std::string& documents() {
        if (!documents_) documents_ = folders_.documents ? folders_.documents() : std::string();
        return *documents_;
    }

    void done(const std::string& text) { box_.show(text, kTitle, platform::BoxKind::Note, owner_); }

    bool notSaved() {
        box_.show(notSavedText(), kTitle, platform::BoxKind::Warning, owner_);
        return false;
    }

    // The failure, with the question whether to save elsewhere: 是 opens the
    // system's save dialog, and the list goes where the teacher chose, as it
    // would beside the program; a failure there is told as any other, with
    // the same question.
    bool offerAnotherPlace(std::string failure) {
        for (;;) {
            if (!box_.ask(join({failure, "\n", chooseAnotherPlaceQuestion()}), kTitle, owner_)) return notSaved();
            // The documents folder, unless it is plainly not there (moved
            // to a drive that is gone): then the user's own folder.
            std::string folder = documentsMissing_ ? std::string() : documents();
            if (folder.empty() && folders_.home) folder = folders_.home();
            const auto chosen = box_.chooseSavePath(folder, kExportFileName, owner_);
            if (!chosen) return notSaved();
            const Saved saved = saveListFile(*chosen, bytes_);
            if (saved) {
                done(doneElsewhereText(*chosen));
                return true;
            }
            failure = failureOf(saved, *chosen);
        }
    }

    const ExportFolders& folders_;
    platform::MessageBox& box_;
    const std::uintptr_t owner_;
    std::optional<std::string> documents_;
    bool documentsMissing_ = false;
    std::string bytes_;
};

}  // namespace

bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage, std::uintptr_t owner) {
    return Export(folders, box, owner).run(winners, codePage);
}

}  // namespace core
