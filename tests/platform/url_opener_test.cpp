// The real web-page opener on Linux, under a running Qt event loop, with a
// stand-in xdg-open on PATH: what it is given, and what its exit status,
// early or late, makes of a click.

#include "platform/platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The event loop runs for `milliseconds`, or until `done` holds.
void runEventLoop(int milliseconds, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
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
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_ = fs::temp_directory_path() / ("qinghe-xdg-" + std::to_string(std::random_device{}()));
    std::string saved_;
};

// True while an ended child of this process waits to be collected: a
// zombie. Looked at without collecting it.
bool aZombieIsLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// True when this process has no child at all, running or ended.
bool noChildIsLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

class SystemUrlOpener : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "url_opener_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    static inline QCoreApplication* app_ = nullptr;  // lives as long as the process
};

TEST_F(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    const FakeXdgOpen fake("");
    const fs::path log = fake.dir() / "opened";
    std::ofstream(fake.dir() / "xdg-open")
        << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    // Characters a shell would act on reach the handler untouched.
    const std::string address = "https://qinghe.example/a?b=1&c=$(touch " + (fake.dir() / "pwned").string() + ");d";
    int failures = 0;
    {
        const auto opener = platform::makeSystemUrlOpener();
        opener->open(0, address, [&] { ++failures; });
        opener->open(0, address, [&] { ++failures; });
        runEventLoop(5000, [] { return noChildIsLeft(); });
    }
    std::ifstream in(log);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(), "1|" + address + "\n1|" + address + "\n");
    EXPECT_FALSE(fs::exists(fake.dir() / "pwned"));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(noChildIsLeft());
}

// Whatever xdg-open says, at once or after a second, decides; the window's
// event loop runs on meanwhile, and each xdg-open is collected when it ends.
TEST_F(SystemUrlOpener, ItsExitStatusDecidesHoweverLateItComes) {
    const struct {
        const char* what;
        const char* body;  // of the stand-in xdg-open; nullptr: none on PATH
        bool fails;
    } cases[] = {
        {"no xdg-open", nullptr, true},
        {"fails at once", "exit 3", true},
        {"opens at once", "exit 0", false},
        {"fails after a second", "sleep 1; exit 4", true},
        {"opens after a second", "sleep 1; exit 0", false},
        {"killed after a second", "sleep 1; kill -9 $$", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* path = std::getenv("PATH");
        const std::string saved = path ? path : "";
        std::unique_ptr<FakeXdgOpen> fake;
        if (c.body)
            fake = std::make_unique<FakeXdgOpen>(c.body);
        else
            ::setenv("PATH", "/nonexistent", 1);

        const auto opener = platform::makeSystemUrlOpener();
        int failures = 0;
        QElapsedTimer clock;
        clock.start();
        opener->open(0, "https://qinghe.example/", [&] { ++failures; });
        EXPECT_LT(clock.elapsed(), 500) << "open() waited for xdg-open";
        // The event loop is not held up while xdg-open runs: ticks come.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(50);
        runEventLoop(5000, [&] { return failures > 0 || noChildIsLeft(); });
        runEventLoop(300);  // time for a report that should not come
        EXPECT_EQ(failures, c.fails ? 1 : 0);
        EXPECT_TRUE(noChildIsLeft()) << "an xdg-open is left running or uncollected";
        if (std::string(c.body ? c.body : "").starts_with("sleep")) {
            EXPECT_GT(ticks, 10) << "the event loop was held up";
        }
        ::setenv("PATH", saved.c_str(), 1);
    }
}

// An xdg-open still running when the program closes (the browser's parent)
// is left to run, not reported; one that has ended by then is collected.
TEST_F(SystemUrlOpener, AtCloseAnEndedOpenerIsCollectedAndNoneIsReported) {
    const FakeXdgOpen fake("sleep 0.3; exit 3");
    int failures = 0;
    auto opener = platform::makeSystemUrlOpener();
    opener->open(0, "https://qinghe.example/", [&] { ++failures; });
    for (int i = 0; i < 300 && !aZombieIsLeft(); ++i) ::usleep(10'000);  // no event loop: it is not seen yet
    ASSERT_TRUE(aZombieIsLeft()) << "the stand-in never ended";
    opener.reset();
    EXPECT_FALSE(aZombieIsLeft()) << "the ended xdg-open was not collected";
    EXPECT_EQ(failures, 0) << "a report after the opener went";
    runEventLoop(300);
    EXPECT_EQ(failures, 0);
}

}  // namespace
