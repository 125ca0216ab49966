#pragma once
// Writing the winners list to a text file in the program's folder (or, when
// that folder cannot take it, in the user's documents folder, or where the
// user chooses): one line an entry, CR LF line ends, in the system's ANSI
// code page, or in UTF-8 where the user agrees to it because a name has no
// form in that code page.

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

// The same lines in UTF-8 after a byte-order mark, which Notepad (from
// Windows 7 on) and WPS read on a Windows of any language.
std::string utf8ExportBytes(std::span<const std::string> entries);

// Where the list file goes: beside the program, as a copied exe or a build
// has it; or, where the program is installed in a folder the user cannot
// write (C:\Program Files), in the user's documents folder, which is asked
// for only then ("" when there is none). An empty program folder sends the
// list to the documents folder at once: that of a program installed in a
// system folder (/usr/bin) or run from a temporary one, which is no place
// for it whoever may write there; `passedOver` is then that folder, for the
// box to say why the list went elsewhere. The save dialog, offered where
// the list could be saved nowhere, opens in the documents folder, or in the
// user's own folder (`home`) where there is none.
struct ExportFolders {
    std::string program;
    std::function<std::string()> documents = {};
    std::string passedOver = {};
    std::function<std::string()> home = {};
};

// The export behind "导出到txt": writes the file, then tells the user, with
// the file's full path when it went elsewhere than beside the program. The
// file is replaced whole or not at all; on failure the user is told why,
// what to do and where, and that the list is still in the window, in a box
// with the warning icon owned by `owner` (the native handle of the window
// whose button was pressed), which asks whether to choose another place (the
// system's save dialog) and, where the code page cannot hold a name, whether
// to save in UTF-8 instead. Returns whether it was written.
bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage = platform::CodePage::Ansi, std::uintptr_t owner = 0);

// The texts of the export's boxes, each composed in one place so that every
// sentence the user may read can be listed (the built-in face must hold
// each of its characters).

// A failure: "导出失败：" and the reason; where the old list file is there as
// it was and saying so helps (`oldFileKept`), that; that the list is still
// in the window; one line of what to do; then "保存位置：" and the path.
std::string failureText(std::string_view reason, std::string_view advice, std::string_view path,
                        bool oldFileKept = false);

// The program's folder could not be used, nor the documents folder after it
// (`documentsName`, as the user knows it): each reason with what to do
// about it, then both paths.
std::string fallbackFailureText(std::string_view programReason, std::string_view programAdvice,
                                std::string_view documentsName, std::string_view documentsReason,
                                std::string_view documentsAdvice, std::string_view programPath,
                                std::string_view documentsPath);

// The question after a failure, on a line of its own at the box's end.
std::string_view chooseAnotherPlaceQuestion();

// Why a file could not be saved, naming the folder or file it means; the
// file is the list file unless another name was chosen.
std::string reasonFor(const platform::FileError& error, std::string_view fileName = kExportFileName);

// What the user can do about it, in one line.
std::string_view adviceFor(platform::FileProblem problem);

// A list file the user marked read-only.
std::string_view readOnlyReason();
std::string_view readOnlyAdvice();

// A path too long, in a failure box whose 保存位置 line names it.
std::string_view pathTooLongReason();

// A name the code page cannot hold: which (the first), where the setting
// behind it is, that changing it means a restart which clears the list, and
// the offer to save in UTF-8 instead; the question, at the box's end.
std::string codePageText(std::string_view entry, std::string_view path, bool oldFileKept);
std::string_view utf8Question();

// No folder to put the list in at all.
std::string noFolderText();

// The list was not saved, after 否 or a cancelled dialog.
std::string_view notSavedText();

// Done, in the documents folder (`documentsName`, as the user knows it)
// instead of the program's: why (`why`, a reason of reasonFor's kind or the
// program's folder's own), whether an older list beside the program is still
// the old one, and where the list is.
std::string doneInDocumentsText(std::string_view why, std::string_view documentsName, bool oldListBeside,
                                std::string_view path);

// Why the list goes to the documents folder when the program's folder is one
// of the system's (a temporary folder on Windows, an installed program's
// folder on Linux).
std::string passedOverReason(std::string_view folder);

// Done, in a place the user chose: where the list is.
std::string doneElsewhereText(std::string_view path);

}  // namespace core
