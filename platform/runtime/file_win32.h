#pragma once
// The temporary file of a replacement on Windows, named here so that the
// tests can check its length: Wine takes paths of any length, Windows only
// those under MAX_PATH, so a temporary name longer than the list file's
// would make every export fail near that limit, where the list file itself
// still fits.

#include <string>
#include <string_view>

namespace platform::win32 {

// The longest path Windows opens without the long-path opt-in: MAX_PATH
// less the terminating null.
inline constexpr std::size_t kLongestPath = 259;

// "~qh" and three hex digits, ".tmp": ten characters, as many as the list
// file's name, so that it fits wherever the list file does.
inline constexpr std::wstring_view kTemporaryPrefix = L"~qh";
inline constexpr std::wstring_view kTemporarySuffix = L".tmp";
inline constexpr std::size_t kTemporaryNameLength = 10;

// The temporary file beside `path` with this number (only its low 12 bits count).
std::wstring temporaryPathBeside(std::wstring_view path, unsigned number);

// Whether a file name is one of those temporary names.
bool isTemporaryName(std::wstring_view name);

}  // namespace platform::win32
