// Replacing a file in one step on POSIX systems: a temporary file in the
// same folder, written and flushed to disk, then renamed over the old one.

#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

namespace platform {
namespace {

FileError lastError(bool creating = false) {
    FileError error{FileProblem::Other, static_cast<unsigned long>(errno), creating};
    switch (errno) {
        case EACCES:
        case EPERM: error.problem = FileProblem::NoPermission; break;
        case EROFS: error.problem = FileProblem::ReadOnlyDisk; break;
        case ENOSPC:
        case EDQUOT: error.problem = FileProblem::DiskFull; break;
        case EFBIG: error.problem = FileProblem::TooLarge; break;
        case ENOENT:
        case ENOTDIR: error.problem = FileProblem::NoFolder; break;
        case EISDIR: error.problem = FileProblem::FolderInTheWay; break;
        case ENAMETOOLONG: error.problem = FileProblem::PathTooLong; break;
        default: break;
    }
    return error;
}

std::filesystem::path fsPath(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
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
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a path names: a symbolic link is followed, link after link, to
// what it points to (which may not exist yet); anything else is itself.
std::filesystem::path followLinks(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends
// the process unless it is ignored; ignored, the write fails with EFBIG and
// the export can say so, with the list still on screen. Set at every write,
// whatever else may have set it since.
void ignoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace

bool isFile(std::string_view path) {
    struct stat file {};
    return ::stat(std::string(path).c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

bool isReadOnlyFile(std::string_view path) {
    struct stat file {};
    return ::stat(std::string(path).c_str(), &file) == 0 && S_ISREG(file.st_mode) && (file.st_mode & 0222) == 0;
}

FileError replaceFile(std::string_view where, std::string_view bytes) {
    ignoreFileSizeSignal();
    const std::filesystem::path path = followLinks(fsPath(where));
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temporary = (path.parent_path() / name).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return lastError(true);

    FileError error;
    if (::fchmod(fd, modeFor(path)) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = lastError();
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
