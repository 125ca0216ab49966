// Opening a web page on Linux desktops: xdg-open, found on PATH and started
// directly with the address as its only argument, never through a shell.
//
// xdg-open either hands the page to the browser and ends, or stays as the
// browser's parent. Its exit status is the only word on whether the page
// opened, and on a busy PC, or a desktop with no default browser, where it
// tries a dozen browsers by name first, a failure can come seconds later.
// So each xdg-open is watched from the event loop, without holding up the
// window, until it ends: a failure, however late, is reported; every one
// that ends is collected at once, so that none lingers as a zombie process.
// One still running when the program closes is left to the system, which
// collects it when it ends; it may be the browser's own parent.

#include "platform/platform.h"

#include <QTimer>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// How often the running openers are looked at: a failure is told within
// this, and nothing is looked at while none runs.
constexpr int kLookEveryMilliseconds = 100;

class XdgUrlOpener final : public UrlOpener {
public:
    XdgUrlOpener() {
        look_.setInterval(kLookEveryMilliseconds);
        QObject::connect(&look_, &QTimer::timeout, &look_, [this] { collectEnded(); });
    }
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
    ~XdgUrlOpener() override {
        // What ends from here on is not reported: the program is closing.
        for (auto& child : running_) child.onFailure = nullptr;
        collectEnded();
    }

    void open(std::uintptr_t, std::string_view address, std::function<void()> onFailure) override {
        std::string program = "xdg-open";
        std::string argument(address);
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            if (onFailure) onFailure();  // no xdg-open at all
            return;
        }
        running_.push_back({pid, std::move(onFailure)});
        if (!look_.isActive()) look_.start();
    }

private:
    struct Child {
        pid_t pid;
        std::function<void()> onFailure;
    };

    // Collects the openers that have ended, without waiting for the others
    // (only this opener's own children, never another part's), then reports
    // those that failed. A report may show a box, whose event loop runs
    // this again: the list is put right before any report is made.
    void collectEnded() {
        std::vector<std::function<void()>> failed;
        std::erase_if(running_, [&failed](Child& child) {
            int status = 0;
            const pid_t ended = ::waitpid(child.pid, &status, WNOHANG);
            if (ended == 0) return false;  // still at it
            const bool opened = ended == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!opened && child.onFailure) failed.push_back(std::move(child.onFailure));
            return true;
        });
        if (running_.empty()) look_.stop();
        for (const auto& report : failed) report();
    }

    QTimer look_;
    std::vector<Child> running_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace platform
