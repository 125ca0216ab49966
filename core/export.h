#pragma once
// Writing the winners list to a text file in the program's folder (or, when
// that folder cannot be written, in the user's documents folder): one line
// an entry, CR LF line ends, in the system's ANSI code page.

#include "platform/platform.h"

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
// the file's full path when it went to the documents folder. The file is
// replaced whole or not at all; on failure the user is told why and where,
// and the old file stays as it was. Returns whether it was written.
bool exportList(const platform::ListBox& winners, const ExportFolders& folders, platform::MessageBox& box,
                platform::CodePage codePage = platform::CodePage::Ansi);

// Why an export failed, in words for the user.
std::string reasonFor(const platform::FileError& error);

}  // namespace core
