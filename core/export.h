#pragma once
// Writing the winners list to a text file in the program's folder: one line
// an entry, CR LF line ends, in the system's ANSI code page.

#include "platform/platform.h"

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

// The export behind "导出到txt": writes the file, then tells the user. The
// file is replaced whole or not at all; on failure the user is told why and
// where, and the old file stays as it was. Returns whether it was written.
bool exportList(const platform::ListBox& winners, std::string_view folder, platform::MessageBox& box,
                platform::CodePage codePage = platform::CodePage::Ansi);

// Why an export failed, in words for the user.
std::string reasonFor(const platform::FileError& error);

}  // namespace core
