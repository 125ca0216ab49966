#pragma once
// Writing the winners list to a text file in the program's folder (or, when
// that folder cannot be written, in the user's documents folder): one line
// an entry, CR LF line ends, in the system's ANSI code page.

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kExportFileName = "青禾中奖名单.txt";

// The list file in a folder: the folder, the system's separator, the name.
std::string exportPath(std::string_view folder);

// The file's bytes for these entries, or nothing when one of them has no form
// in the code page; `unrepresentable` then names the first such entry.
std::optional<std::string> exportBytes(std::span<const std::string> entries, platform::CodePage codePage,
                                       std::string* unrepresentable = nullptr);

// Where the list file goes: beside the program, as a copied exe or a build
// has it; or, where the program is installed in a folder the user cannot
// write (C:\Program Files), in the user's documents folder, which is asked
// for only then ("" when there is none). An empty program folder sends the
// list to the documents folder at once: that of a program installed in a
// system folder (/usr/bin), which is no place for it whoever may write there.
struct ExportFolders {
    std::string program;
    std::function<std::string()> documents = {};
};

// The export behind "导出到txt": writes the file, then tells the user, with
// the file's full path when it went elsewhere than beside the program. The
// file is replaced whole or not at all; on failure the user is told why,
// what to do and where, in a box with the warning icon owned by `owner` (the
// native handle of the window whose button was pressed). Returns whether it
// was written.
bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage = platform::CodePage::Ansi, std::uintptr_t owner = 0);

// The texts of the export's boxes, each composed in one place so that every
// sentence the user may read can be listed (the built-in face must hold
// each of its characters).

// A failure: "导出失败：" and the reason, one line of what to do, then
// "文件位置：" and the path. Where the old list file is there as it was and
// saying so helps, `oldFileKept` adds that, on a line after the reason.
std::string failureText(std::string_view reason, std::string_view advice, std::string_view path,
                        bool oldFileKept = false);

// The program's folder could not be used, nor the documents folder after it.
std::string fallbackFailureText(std::string_view programReason, std::string_view documentsReason,
                                std::string_view advice, std::string_view path);

// Why a file could not be saved, naming the folder or file it means.
std::string reasonFor(const platform::FileError& error);

// What the user can do about it, in one line.
std::string_view adviceFor(platform::FileProblem problem);

// A list file the user marked read-only, and a name the code page cannot hold.
std::string_view readOnlyReason();
std::string_view readOnlyAdvice();
std::string unrepresentableReason(std::string_view entry);
std::string_view unrepresentableAdvice();

// No folder to put the list in at all.
std::string noFolderText();

// Done, in a folder other than the program's: where the list is.
std::string doneElsewhereText(std::string_view path);

}  // namespace core
