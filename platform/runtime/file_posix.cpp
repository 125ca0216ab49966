// Replacing a file in one step on POSIX systems: a temporary file in the
// same folder, written and flushed to disk, then renamed over the old one.

#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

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
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temporary = (path.parent_path() / name).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return lastError(folder, true);

    FileError error;
    if (::fchmod(fd, modeFor(path)) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) error = lastError(folder);
    if (::close(fd) != 0 && !error) error = lastError(folder);
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = lastError(folder);
    if (error) {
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
