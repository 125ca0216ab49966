// The documents folder on a freedesktop system: XDG_DOCUMENTS_DIR in the
// user's user-dirs.dirs, which the desktop writes in the user's language
// ("$HOME/文档" on a Chinese desktop), or the home folder.

#include "platform/platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace platform {
namespace {

std::string home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return {};
}

bool isFolder(const std::string& path) {
    struct stat s{};
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The text of a small regular file; nothing for anything else. Opened
// without waiting, so that a FIFO or a device in its place cannot hold the
// window up.
std::string smallFileText(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    struct stat s{};
    if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
        char buffer[4096];
        for (ssize_t n; text.size() < (64u << 10) && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs: a quoted path that is
// absolute or starts with "$HOME/". Empty when the file has none.
std::string documentsEntry(const std::string& file, const std::string& homeFolder) {
    std::istringstream in(smallFileText(file));
    std::string documents;
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = homeFolder + value.substr(5);
        if (!value.empty() && value.front() == '/') documents = value;  // the last one counts, as in a shell
    }
    return documents;
}

}  // namespace

std::string documentsFolder() {
    const std::string homeFolder = home();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder = config && *config == '/' ? config : homeFolder + "/.config";
    std::string documents = documentsEntry(configFolder + "/user-dirs.dirs", homeFolder);
    while (documents.size() > 1 && documents.back() == '/') documents.pop_back();
    return !documents.empty() && isFolder(documents) ? documents : homeFolder;
}

std::string homeFolder() { return home(); }

}  // namespace platform
