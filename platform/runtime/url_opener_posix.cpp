// Opening a web page on Linux desktops: xdg-open, found on PATH and started
// directly with the address as its only argument, never through a shell.
//
// xdg-open either hands the page to the browser and ends, or stays as the
// browser's parent. An xdg-open that cannot open the page (no handler for
// web addresses) ends at once with a failure: the opener looks for that a
// few times within a moment, and reports it. One still running after that
// moment is collected at the next click, or when the opener goes at exit,
// so that no finished opener lingers as a zombie process.

#include "platform/platform.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// How long an xdg-open that fails is given to say so, and how often it is
// looked at meanwhile.
constexpr int kFailsWithinMilliseconds = 250;
constexpr int kLookEveryMilliseconds = 10;

class XdgUrlOpener final : public UrlOpener {
public:
    XdgUrlOpener() = default;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
    ~XdgUrlOpener() override { collectEnded(); }

    bool open(std::uintptr_t, std::string_view address) override {
        collectEnded();
        std::string program = "xdg-open";
        std::string argument(address);
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;

        for (int waited = 0; waited < kFailsWithinMilliseconds; waited += kLookEveryMilliseconds) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            const timespec pause{0, kLookEveryMilliseconds * 1'000'000L};
            ::nanosleep(&pause, nullptr);
        }
        running_.push_back(pid);
        return true;  // still at it: the browser is on its way
    }

private:
    // Collects the openers that have ended since, without waiting for the
    // others; only this opener's own children, never another part's.
    void collectEnded() {
        std::erase_if(running_, [](pid_t pid) {
            int status = 0;
            return ::waitpid(pid, &status, WNOHANG) != 0;
        });
    }

    std::vector<pid_t> running_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace platform
