// Replacing a file in one step on POSIX systems: a temporary file in the
// same folder, written and flushed to disk, then renamed over the old one.

#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
namespace {

FileError lastError(const std::string& folder, bool creating = false) {
    FileError error{FileProblem::Other, static_cast<unsigned long>(errno), creating, folder};
    switch (errno) {
        case EACCES:
        case EPERM:
            error.problem = FileProblem::NoPermission;
            break;
        case EROFS:
            error.problem = FileProblem::ReadOnlyDisk;
            break;
        case ENOSPC:
        case EDQUOT:
            error.problem = FileProblem::DiskFull;
            break;
        // The disk or share went away under the program: a USB stick pulled
        // out (EIO, ENXIO, ENODEV, ENOMEDIUM), a network share whose server
        // stopped or whose network was cut (ENOTCONN, EHOSTDOWN).
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ENOTCONN:
        case EHOSTDOWN:
            error.problem = FileProblem::DiskGone;
            break;
        case EFBIG:
            error.problem = FileProblem::TooLarge;
            break;
        case ENOENT:
        case ENOTDIR:
            error.problem = FileProblem::NoFolder;
            break;
        case EISDIR:
            error.problem = FileProblem::FolderInTheWay;
            break;
        case ENAMETOOLONG:
            error.problem = FileProblem::PathTooLong;
            break;
        default:
            break;
    }
    return error;
}

std::filesystem::path fsPath(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file gets the old one's permissions, or the usual ones for a new file.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether the kernel's rule for links in shared folders (fs.protected_symlinks)
// lets this user follow the link `link` in the folder `folder`: in a folder
// that everyone may write and only owners may delete from (sticky and
// world-writable, as /tmp), only a link of the user's own or of the folder's
// owner. Another user could otherwise plant a link there that makes the
// export replace one of the user's private files.
bool mayFollow(const struct stat& link, const std::filesystem::path& folder) {
    struct stat dir{};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return true;  // then nothing is written there
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The file a path names: a symbolic link is followed, link after link, to
// what it points to (which may not exist yet); anything else is itself.
// A link another user planted in a shared folder is not followed.
FileError followLinks(std::filesystem::path& path) {
    for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
        struct stat link{};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (!mayFollow(link, path.parent_path()))
            return {FileProblem::ForeignLink, EACCES, false, utf8(path.parent_path())};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {};
}

// How long ago a leftover temporary file must have been written: long past
// any export's end, so that one another copy of the program has just written
// and is about to rename into place is not taken for one.
constexpr std::chrono::seconds kLeftoverAge{60};

// Whether `name` is a temporary name of mkstemp's for the list file `list`:
// "." and the list file's name, "." and six letters or digits.
bool isTemporaryName(std::string_view name, std::string_view list) {
    constexpr std::size_t kRandom = 6;
    if (name.size() != 1 + list.size() + 1 + kRandom || name[0] != '.' || name.substr(1, list.size()) != list ||
        name[1 + list.size()] != '.')
        return false;
    for (const char c : name.substr(name.size() - kRandom))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Temporary files of the user's own that an export ended half-way (the
// program killed, the power cut, a USB stick pulled out) left beside the list
// file `list` in `folder`: they may hold a whole list, and a Windows PC shows
// them, the dot hiding nothing there. Only plain files; a link of that name is
// not the program's, and is neither followed nor removed.
void removeLeftovers(const std::filesystem::path& folder, std::string_view list) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const int fd = ::dirfd(dir);
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, list)) continue;
        struct stat file{};
        if (::fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
            file.st_uid != ::geteuid())
            continue;
        const auto written =
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(file.st_mtim.tv_sec) + std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
        if (now - written > kLeftoverAge) ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Whether the file at `path` is seen as it was `before`: the same file, of
// the same size and last changed at the same time. A disk that went away
// shows nothing, and then nothing is said of the old file.
bool seenAsBefore(const std::filesystem::path& path, const struct stat& before) {
    struct stat now{};
    return ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == before.st_dev &&
           now.st_ino == before.st_ino && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

}  // namespace

bool isFile(std::string_view path) {
    struct stat file{};
    return ::stat(std::string(path).c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

bool isReadOnlyFile(std::string_view path) {
    struct stat file{};
    return ::stat(std::string(path).c_str(), &file) == 0 && S_ISREG(file.st_mode) && (file.st_mode & 0222) == 0;
}

FileError replaceFile(std::string_view where, std::string_view bytes) {
    std::filesystem::path path = fsPath(where);
    if (FileError refused = followLinks(path)) return refused;
    const std::string folder = utf8(path.parent_path());
    struct stat old{};
    const bool hadOldFile = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The user is told the old file is kept only where it was seen so.
    const auto failed = [&](FileError error) {
        error.oldFileKept = hadOldFile && seenAsBefore(path, old);
        return error;
    };
    const std::string list = path.filename().string();
    removeLeftovers(path.parent_path(), list);
    std::string temporary = (path.parent_path() / ("." + list + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failed(lastError(folder, true));

    FileError error;
    if (::fchmod(fd, modeFor(path)) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) error = lastError(folder);
    if (::close(fd) != 0 && !error) error = lastError(folder);
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = lastError(folder);
    if (error) {
        error = failed(error);
        ::unlink(temporary.c_str());
        return error;
    }

    // Make the rename itself last through a power cut.
    if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace platform
