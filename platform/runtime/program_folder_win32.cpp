// The program's folder on Windows: the path of the module that started it;
// and whether it is a temporary folder, where no list should stay.

#include "platform/platform.h"
#include "platform/runtime/utf16_win32.h"

#include <string>

namespace platform {
namespace {

// A folder's path in its long form (TEMP is often given in 8.3 names,
// C:\Users\WANGLA~1\AppData\Local\Temp), or as given where it names nothing
// there, with one backslash at its end; its length, 0 where it does not fit.
DWORD longFolder(const wchar_t* path, wchar_t (&out)[MAX_PATH + 2]) {
    DWORD length = GetLongPathNameW(path, out, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        for (length = 0; path[length] != L'\0'; ++length) {
            if (length >= MAX_PATH) return 0;
            out[length] = path[length];
        }
    }
    while (length > 0 && (out[length - 1] == L'\\' || out[length - 1] == L'/')) --length;
    out[length++] = L'\\';
    out[length] = L'\0';
    return length;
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
bool isSystemOrTemporaryFolder(std::string_view folder) {
    wchar_t given[MAX_PATH + 1], temp[MAX_PATH + 2], path[MAX_PATH + 2];
    const DWORD givenLength = GetTempPathW(MAX_PATH + 1, given);
    if (givenLength == 0 || givenLength > MAX_PATH) return false;
    const DWORD tempLength = longFolder(given, temp);
    const int length = MultiByteToWideChar(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), given, MAX_PATH);
    if (length <= 0 || length >= MAX_PATH) return false;
    given[length] = L'\0';
    const DWORD pathLength = longFolder(given, path);
    return tempLength > 0 && pathLength >= tempLength &&
           CompareStringOrdinal(path, static_cast<int>(tempLength), temp, static_cast<int>(tempLength), TRUE) ==
               CSTR_EQUAL;
}

}  // namespace platform
