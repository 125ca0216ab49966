// The real web-page opener, with a stand-in xdg-open on PATH that records
// the arguments it was given.

#include "platform/platform.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sys/wait.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    const fs::path dir = fs::temp_directory_path() / ("qinghe-xdg-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path log = dir / "opened";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // Characters a shell would act on reach the handler untouched.
    const std::string address = "https://qinghe.example/a?b=1&c=$(touch " + (dir / "pwned").string() + ");d";
    {
        const auto opener = platform::makeSystemUrlOpener();
        EXPECT_TRUE(opener->open(0, address));
        EXPECT_TRUE(opener->open(0, address));
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(log);
            std::string a, b;
            if (std::getline(in, a) && std::getline(in, b)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::setenv("PATH", saved.c_str(), 1);

    std::ifstream in(log);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(), "1|" + address + "\n1|" + address + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

// A stand-in xdg-open in a folder of its own, first on PATH while the
// object lives.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(const std::string& body) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "xdg-open") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + saved_).c_str(), 1);
    }
    FakeXdgOpen(const FakeXdgOpen&) = delete;
    FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;
    ~FakeXdgOpen() {
        ::setenv("PATH", saved_.c_str(), 1);
        fs::remove_all(dir_);
    }

private:
    fs::path dir_ = fs::temp_directory_path() / ("qinghe-xdg-" + std::to_string(std::random_device{}()));
    std::string saved_;
};

// No xdg-open, or one that fails at once (no handler for web addresses): the
// opener says it could not. One that takes its time is no failure.
TEST(SystemUrlOpener, SaysWhenThePageCannotBeOpened) {
    const auto opener = platform::makeSystemUrlOpener();
    {
        const char* path = std::getenv("PATH");
        const std::string saved = path ? path : "";
        ::setenv("PATH", "/nonexistent", 1);
        EXPECT_FALSE(opener->open(0, "https://qinghe.example/")) << "no xdg-open on PATH";
        ::setenv("PATH", saved.c_str(), 1);
    }
    {
        const FakeXdgOpen failing("exit 3");
        EXPECT_FALSE(opener->open(0, "https://qinghe.example/")) << "xdg-open failed at once";
    }
    {
        const FakeXdgOpen working("exit 0");
        EXPECT_TRUE(opener->open(0, "https://qinghe.example/"));
    }
    {
        const FakeXdgOpen slow("sleep 1; exit 3");
        EXPECT_TRUE(opener->open(0, "https://qinghe.example/")) << "a browser on its way";
        // It is still running: waited for here, so that the tests after this
        // one start with no child of this process.
        ::waitpid(-1, nullptr, 0);
    }
}

// True while an ended child of this process waits to be collected: a
// zombie. Looked at without collecting it.
bool aZombieIsLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// An xdg-open that ends after the opener has returned is collected at the
// next click, or when the program closes: no finished child stays behind.
TEST(SystemUrlOpener, AnOpenerThatEndsLaterIsCollectedAtTheNextClickOrAtClose) {
    const FakeXdgOpen fake("case \"$1\" in *slow*) sleep 0.3 ;; esac");
    const struct {
        const char* then;
        void (*act)(std::unique_ptr<platform::UrlOpener>&);
    } cases[] = {
        {"clicked again", [](auto& opener) { EXPECT_TRUE(opener->open(0, "https://qinghe.example/quick")); }},
        {"closed", [](auto& opener) { opener.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        auto opener = platform::makeSystemUrlOpener();
        ASSERT_TRUE(opener->open(0, "https://qinghe.example/slow"));
        ASSERT_FALSE(aZombieIsLeft()) << "the slow opener ended before the opener returned";
        for (int i = 0; i < 300 && !aZombieIsLeft(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(aZombieIsLeft()) << "the slow opener never ended";
        c.act(opener);
        EXPECT_FALSE(aZombieIsLeft()) << "the ended xdg-open was not collected";
    }
}

}  // namespace

#endif
