// The program's folder on Windows: the path of the module that started it;
// and whether it is a temporary folder, where no list should stay.

#include "platform/platform.h"
#include "platform/win32/text.h"

#include <string>

namespace platform {
namespace {

// The long form of a path that names something there (TEMP is often given
// in 8.3 names, C:\Users\WANGLA~1\AppData\Local\Temp); the path itself
// otherwise.
std::wstring longForm(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return path;
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

// The path with exactly one backslash at its end.
std::wstring asFolder(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path + L'\\';
}

}  // namespace

std::string programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.find_last_of(L"\\/");
    buffer.resize(slash == std::wstring::npos ? 0 : slash);
    return win32::narrow(buffer);
}

// The temporary folder and every folder in it. A program started from
// inside a zip runs from a copy there (Windows' zip folders, WinRAR, 7-Zip
// and 360压缩 all put it there), which the archiver deletes later, and the
// list with it. Both paths are compared in their long form, regardless of
// case, as Windows compares file names.
bool isSystemFolder(std::string_view folder) {
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) return false;
    const std::wstring temp = asFolder(longForm(std::wstring(temporary, length)));
    const std::wstring path = asFolder(longForm(win32::wide(folder)));
    return path.size() >= temp.size() && CompareStringOrdinal(path.c_str(), static_cast<int>(temp.size()), temp.c_str(),
                                                              static_cast<int>(temp.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace platform
