// The documents folder from a real user-dirs.dirs in a temporary home.

#include "platform/platform.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of this object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }

private:
    const char* name_;
    std::string old_;
};

TEST(DocumentsFolder, IsTheDesktopsDocumentsDirOrElseHome) {
    const fs::path home = fs::temp_directory_path() / ("qinghe-home-" + std::to_string(std::random_device{}()));
    fs::create_directories(home / ".config");
    fs::create_directories(home / "文档");
    fs::create_directories(home / "other" / "config");
    const ScopedEnv homeVar("HOME", home.c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);

    const struct {
        const char* what;
        const char* file;  // user-dirs.dirs, or nullptr for none
        fs::path expected;
    } cases[] = {
        {"no user-dirs.dirs", nullptr, home},
        {"$HOME-relative, as a Chinese desktop writes it",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n",
         home / "文档"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/tmp\"\n", "/tmp"},
        {"a folder that is not there", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", home},
        {"the home folder itself, with a slash", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
        {"a relative path, which the format does not allow", "XDG_DOCUMENTS_DIR=\"文档\"\n", home},
        {"no documents line", "XDG_MUSIC_DIR=\"$HOME/音乐\"\n", home},
    };
    for (const auto& c : cases) {
        fs::remove(home / ".config" / "user-dirs.dirs");
        if (c.file) std::ofstream(home / ".config" / "user-dirs.dirs") << c.file;
        EXPECT_EQ(platform::documentsFolder(), c.expected.string()) << c.what;
    }

    // XDG_CONFIG_HOME moves the file.
    std::ofstream(home / "other" / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    fs::remove(home / ".config" / "user-dirs.dirs");
    const ScopedEnv moved("XDG_CONFIG_HOME", (home / "other" / "config").c_str());
    EXPECT_EQ(platform::documentsFolder(), (home / "文档").string());
    fs::remove_all(home);
}

// A FIFO (or a folder) where user-dirs.dirs should be is not read: opening a
// FIFO for reading waits for a writer, which froze the window.
TEST(DocumentsFolder, AUserDirsFileThatIsNoRegularFileIsNotWaitedFor) {
    const fs::path home = fs::temp_directory_path() / ("qinghe-fifo-" + std::to_string(std::random_device{}()));
    fs::create_directories(home / ".config");
    const ScopedEnv homeVar("HOME", home.c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    const fs::path file = home / ".config" / "user-dirs.dirs";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // In a child with an alarm, so that a wait fails the test instead of hanging it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        ::_exit(platform::documentsFolder() == home.string() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child waited or answered wrong";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(platform::documentsFolder(), home.string());
    fs::remove_all(home);
}

// Where an installed program lives: no place for the list, even for root.
TEST(SystemFolder, TheSystemsProgramFoldersAndNoOthers) {
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/opt/qinghe", "/bin", "/usr"})
        EXPECT_TRUE(platform::isSystemOrTemporaryFolder(folder)) << folder;
    for (const char* folder : {"/home/王老师/下载", "/tmp", "/usrx/bin", "/work/main/build/release/app", ""})
        EXPECT_FALSE(platform::isSystemOrTemporaryFolder(folder)) << folder;
}

}  // namespace

#endif
