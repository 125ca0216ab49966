// Replacing a file in one step on Windows: a temporary file in the same
// folder, written and flushed, then moved over the old one. Paths are wide
// strings and the calls Windows' own, which keeps the exe small.

#include "platform/platform.h"
#include "platform/win32/text.h"

#include <string>

namespace platform {
namespace {

FileError lastError(bool creating = false) {
    const DWORD code = GetLastError();
    FileError error{FileProblem::Other, code, creating};
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: error.problem = FileProblem::NoPermission; break;
        case ERROR_WRITE_PROTECT: error.problem = FileProblem::ReadOnlyDisk; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: error.problem = FileProblem::DiskFull; break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE: error.problem = FileProblem::NoFolder; break;
        default: break;
    }
    return error;
}

DWORD attributesOf(std::string_view path) { return GetFileAttributesW(win32::wide(path).c_str()); }

// A number as decimal digits, appended.
void appendNumber(std::wstring& text, unsigned long n) {
    wchar_t digits[12];
    int i = 0;
    do digits[i++] = static_cast<wchar_t>(L'0' + n % 10); while ((n /= 10) != 0);
    while (i > 0) text += digits[--i];
}

}  // namespace

bool isFile(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isReadOnlyFile(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

FileError replaceFile(std::string_view where, std::string_view bytes) {
    if (const DWORD attributes = attributesOf(where);
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {FileProblem::FolderInTheWay, ERROR_DIRECTORY, false};
    const std::wstring path = win32::wide(where);

    // ".<name>.<process>-<tick>.tmp" beside the file.
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring temporary;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary.assign(path, 0, nameStart);
        temporary += L'.';
        temporary.append(path, nameStart);
        temporary += L'.';
        appendNumber(temporary, GetCurrentProcessId());
        temporary += L'-';
        appendNumber(temporary, GetTickCount() + attempt);
        temporary += L".tmp";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return lastError(true);
    }
    if (file == INVALID_HANDLE_VALUE) return lastError(true);

    FileError error;
    while (!bytes.empty() && !error) {
        const DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) error = lastError();
        bytes.remove_prefix(written);
    }
    if (!error && !FlushFileBuffers(file)) error = lastError();
    if (!CloseHandle(file) && !error) error = lastError();
    if (!error && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = lastError();
    if (error) DeleteFileW(temporary.c_str());
    return error;
}

}  // namespace platform
