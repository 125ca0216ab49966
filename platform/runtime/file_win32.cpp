// Replacing a file in one step on Windows: a temporary file in the same
// folder, written and flushed, then put in the old one's place. Paths are
// wide strings and the calls Windows' own, which keeps the exe small.

#include "platform/runtime/file_win32.h"

#include "platform/platform.h"
#include "platform/runtime/utf16_win32.h"

#include <string>

namespace platform {
namespace {

// Two codes of Microsoft's winerror.h that mingw-w64's lacks.
constexpr DWORD kErrorNoSuchDevice = 433;        // ERROR_NO_SUCH_DEVICE
constexpr DWORD kErrorDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED

FileError errorFor(DWORD code, bool creating = false) {
    FileError error{FileProblem::Other, code, creating, {}};
    switch (code) {
        case ERROR_ACCESS_DENIED:
            error.problem = FileProblem::NoPermission;
            break;
        // ReplaceFileW says the old file could not be removed when another
        // program holds it open.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            error.problem = FileProblem::InUse;
            break;
        case ERROR_WRITE_PROTECT:
            error.problem = FileProblem::ReadOnlyDisk;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case kErrorDiskQuotaExceeded:  // the user's share of it, as on a redirected Documents folder
            error.problem = FileProblem::DiskFull;
            break;
        // The disk or share went away under the program: a USB stick pulled
        // out (21, 31, 433, 1006: one put back in meanwhile, 1167), a share
        // whose server stopped or whose network was cut (53, 64, 67).
        case ERROR_NOT_READY:
        case ERROR_GEN_FAILURE:
        case ERROR_BAD_NETPATH:
        case ERROR_NETNAME_DELETED:
        case ERROR_BAD_NET_NAME:
        case kErrorNoSuchDevice:
        case ERROR_FILE_INVALID:
        case ERROR_DEVICE_NOT_CONNECTED:
            error.problem = FileProblem::DiskGone;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            error.problem = FileProblem::NoFolder;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            error.problem = FileProblem::PathTooLong;
            break;
        default:
            break;
    }
    return error;
}

FileError lastError(bool creating = false) { return errorFor(GetLastError(), creating); }

DWORD attributesOf(std::string_view path) { return GetFileAttributesW(win32::wide(path).c_str()); }

std::size_t nameStart(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? 0 : slash + 1;
}

// Whether a file was last written more than a minute ago: long past any
// export's end, so that one another copy of the program has just written and
// closed, and is about to put in place, is not taken for a leftover.
bool writtenLongAgo(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    constexpr unsigned long long kMinute = 60ull * 10'000'000;  // in 100 ns
    return ticks(now) > ticks(written) + kMinute;
}

// Temporary files that an export which was ended half-way (the program
// killed, the power cut) left in the folder. One that another export is
// writing right now is open without sharing, and stays; so does one that it
// has just written.
void removeLeftovers(std::wstring_view path) {
    const std::wstring folder(path.substr(0, nameStart(path)));
    std::wstring pattern = folder;
    pattern += win32::kTemporaryPrefix;
    pattern += L'*';
    pattern += win32::kTemporarySuffix;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && win32::isTemporaryName(found.cFileName) &&
            writtenLongAgo(found.ftLastWriteTime))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// ReplaceFileW needs operations that some network shares and file systems
// lack; the old file may also have gone since it was looked at.
bool replaceCannotWorkHere(DWORD code) {
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_PARAMETER ||
           code == ERROR_FILE_NOT_FOUND;
}

// What an antivirus or the indexer gives while it reads the just-written
// file for a moment (ReplaceFileW opens the new file with no sharing), and
// what another copy of the program replacing the same file gives: worth a
// moment's wait before the user is told.
bool passing(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

constexpr DWORD kRetryMilliseconds = 1000;
constexpr DWORD kPauseMilliseconds = 50;

// Puts the temporary file in the list file's place, replacing the old one
// (`replace`) or moving the new one in; again while it fails for a passing
// reason, for about a second. The last error code, or ERROR_SUCCESS.
DWORD putRetrying(bool replace, const std::wstring& temporary, const std::wstring& path) {
    const DWORD start = GetTickCount();
    for (;;) {
        const BOOL done =
            replace ? ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                   nullptr)
                    : MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (done) return ERROR_SUCCESS;
        const DWORD code = GetLastError();
        if (!passing(code) || GetTickCount() - start >= kRetryMilliseconds) return code;
        Sleep(kPauseMilliseconds);
    }
}

// The written temporary file becomes the list file. An old list file is
// replaced as Windows' own editors do it, keeping its attributes, access
// rights and creation time; elsewhere the new file is moved in.
FileError putInPlace(const std::wstring& temporary, const std::wstring& path, DWORD oldAttributes) {
    // From here on it is the list file, no longer hidden or temporary.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    bool oldFileGone = false;
    if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
        const DWORD code = putRetrying(true, temporary, path);
        if (code == ERROR_SUCCESS) {
            // Windows keeps the old file's attributes; Wine takes the new
            // one's. Only those a program may set are put back (offline,
            // for one, is the system's to set).
            constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            const DWORD kept = oldAttributes & kSettable;
            if ((GetFileAttributesW(path.c_str()) & kSettable) != kept)
                SetFileAttributesW(path.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
            return {};
        }
        // The old file is already gone (1176) or renamed (1177), and the new
        // one is still under its temporary name: it is moved in.
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            oldFileGone = true;
        else if (!replaceCannotWorkHere(code))
            return errorFor(code);
    }
    const DWORD code = putRetrying(false, temporary, path);
    if (code == ERROR_SUCCESS) return {};
    FileError error = errorFor(code);
    error.oldFileGone = oldFileGone;
    return error;
}

// Why the temporary file could not be created. Windows' 受控制文件夹的访问
// (Controlled Folder Access) refuses a create in a protected folder as if
// the folder were not there, though it is. (`temporary` is cut to its
// folder's path to look.)
FileError createError(std::wstring& temporary) {
    const DWORD code = GetLastError();
    FileError error = errorFor(code, true);
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        const std::size_t name = nameStart(temporary);
        if (name > 0) temporary[name - 1] = L'\0';
        const DWORD folder = GetFileAttributesW(temporary.c_str());
        if (name > 0 && folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY) != 0)
            error.problem = FileProblem::Blocked;
    }
    return error;
}

// Whether another program holds the file open without letting it be renamed
// or removed, as a replacement needs: opening it for that, with everything
// shared, is refused as a sharing violation. The open changes nothing.
bool heldOpen(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

// Which file another program held, where the new one could not take the
// list file's place for that: the list file, which the user can close (it is
// open in WPS or Excel), or the program's own new file, which an antivirus
// or the indexer held past the retries. The list file only where there is
// one; where neither is held any more, the list file, if it is there.
FileProblem holderOf(const std::wstring& path, const std::wstring& temporary) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileProblem::NewFileInUse;
    if (heldOpen(path) || !heldOpen(temporary)) return FileProblem::InUse;
    return FileProblem::NewFileInUse;
}

// Whether the file at `path` is seen as it was `before`: there, of the same
// size and last written at the same time. A disk that went away shows
// nothing, and then nothing is said of the old file.
bool seenAsBefore(const std::wstring& path, const WIN32_FILE_ATTRIBUTE_DATA& before) {
    WIN32_FILE_ATTRIBUTE_DATA now;
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now) &&
           (now.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && now.nFileSizeHigh == before.nFileSizeHigh &&
           now.nFileSizeLow == before.nFileSizeLow &&
           now.ftLastWriteTime.dwHighDateTime == before.ftLastWriteTime.dwHighDateTime &&
           now.ftLastWriteTime.dwLowDateTime == before.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

namespace win32 {

std::wstring temporaryPathBeside(std::wstring_view path, unsigned number) {
    std::wstring temporary(path.substr(0, nameStart(path)));
    temporary += kTemporaryPrefix;
    for (int shift = 8; shift >= 0; shift -= 4) temporary += L"0123456789abcdef"[(number >> shift) & 0xF];
    temporary += kTemporarySuffix;
    return temporary;
}

bool isTemporaryName(std::wstring_view name) {
    if (name.size() != kTemporaryNameLength || !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    for (const wchar_t c : name.substr(kTemporaryPrefix.size(), 3))
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    return true;
}

}  // namespace win32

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
    const std::wstring path = win32::wide(where);
    // Windows opens nothing longer; Wine would, so this is checked here.
    if (path.size() > win32::kLongestPath) return {FileProblem::PathTooLong, ERROR_FILENAME_EXCED_RANGE, true, {}};
    WIN32_FILE_ATTRIBUTE_DATA old;
    const bool hadOldFile = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &old) != 0;
    const DWORD oldAttributes = hadOldFile ? old.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
    if (hadOldFile && (oldAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {FileProblem::FolderInTheWay, ERROR_DIRECTORY, false, {}};
    removeLeftovers(path);
    // The user is told the old file is kept only where it was seen so.
    const auto failed = [&](FileError error) {
        error.oldFileKept = hadOldFile && !error.oldFileGone && seenAsBefore(path, old);
        return error;
    };

    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring temporary;
    const unsigned first = GetCurrentProcessId() * 2654435761u + GetTickCount();
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 64; ++attempt) {
        temporary = win32::temporaryPathBeside(path, first + attempt);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return failed(createError(temporary));
    }
    if (file == INVALID_HANDLE_VALUE) return failed(createError(temporary));

    FileError error;
    while (!bytes.empty() && !error) {
        const DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) error = lastError();
        bytes.remove_prefix(written);
    }
    if (!error && !FlushFileBuffers(file)) error = lastError();
    if (!CloseHandle(file) && !error) error = lastError();
    if (!error) error = putInPlace(temporary, path, oldAttributes);
    if (!error) return {};
    if (error.problem == FileProblem::InUse) error.problem = holderOf(path, temporary);
    error = failed(error);
    // Where the old list is gone and the new one could not take its place,
    // the temporary file holds the only list on disk and stays. (One that
    // another program still holds stays too, until a later export.)
    if (!error.oldFileGone || isFile(where)) DeleteFileW(temporary.c_str());
    return error;
}

}  // namespace platform
