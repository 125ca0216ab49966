#pragma once
// Writing the winners list to a text file in the program's folder: one line
// an entry, CR LF line ends, in the system's ANSI code page.

#include "platform/platform.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace core {

inline constexpr std::u8string_view kExportFileName = u8"青禾中奖名单.txt";

std::filesystem::path exportPath(const std::filesystem::path& folder);

// The file's bytes for these entries, or nothing when one of them has no form
// in the code page; `unrepresentable` then names the first such entry.
std::optional<std::string> exportBytes(std::span<const std::string> entries, platform::CodePage codePage,
                                       std::string* unrepresentable = nullptr);

// The export behind "导出到txt": writes the file, then tells the user. The
// file is replaced whole or not at all; on failure the user is told why and
// where, and the old file stays as it was. Returns whether it was written.
bool exportList(const platform::ListBox& winners, const std::filesystem::path& folder, platform::MessageBox& box,
                platform::CodePage codePage = platform::CodePage::Ansi);

// Why an export failed, in words for the user.
std::string reasonFor(std::error_code error);

}  // namespace core
