// Opening a web page on Linux desktops: xdg-open, found on PATH and started
// directly with the address as its only argument, never through a shell.
//
// xdg-open either hands the page to the browser and ends, or stays as the
// browser's parent. An xdg-open that cannot open the page (no handler for
// web addresses) ends at once with a failure: the opener waits a moment for
// that, and reports it. One still running after that moment is collected by
// a SIGCHLD handler when it ends, so that no finished opener lingers as a
// zombie process.

#include "platform/platform.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace platform {
namespace {

// How long an xdg-open that fails is given to say so.
constexpr int kFailsWithinMilliseconds = 250;

// The openers started and not yet collected; the handler takes each when it
// ends. Set only with SIGCHLD blocked.
constexpr int kSlots = 16;
volatile sig_atomic_t runningPid[kSlots];
volatile sig_atomic_t endedStatus[kSlots];
volatile sig_atomic_t ended[kSlots];
struct sigaction previousHandler{};

void collectEnded(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (int i = 0; i < kSlots; ++i) {
        const pid_t pid = runningPid[i];
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            endedStatus[i] = status;
            ended[i] = 1;
            runningPid[i] = 0;
        }
    }
    errno = savedErrno;
    // Whatever handled SIGCHLD before still sees it.
    if (previousHandler.sa_flags & SA_SIGINFO) {
        if (previousHandler.sa_sigaction) previousHandler.sa_sigaction(signal, info, context);
    } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
        previousHandler.sa_handler(signal);
    }
}

void installHandler() {
    static bool installed = false;
    if (installed) return;
    struct sigaction action{};
    action.sa_sigaction = collectEnded;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCHLD, &action, &previousHandler);
    installed = true;
}

class XdgUrlOpener final : public UrlOpener {
public:
    bool open(std::uintptr_t, std::string_view address) override {
        installHandler();
        sigset_t childSignal, previousMask;
        sigemptyset(&childSignal);
        sigaddset(&childSignal, SIGCHLD);
        ::sigprocmask(SIG_BLOCK, &childSignal, &previousMask);

        std::string program = "xdg-open";
        std::string argument(address);
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        int slot = -1;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) {
            for (int i = 0; i < kSlots && slot < 0; ++i)
                if (runningPid[i] == 0) slot = i;
            if (slot >= 0) {
                ended[slot] = 0;
                runningPid[slot] = pid;
            } else {
                // More openers at once than anyone clicks: this one is
                // waited for here.
                ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
                int status = 0;
                return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        if (slot < 0) return false;  // no xdg-open to start

        for (int waited = 0; waited < kFailsWithinMilliseconds; waited += 10) {
            if (ended[slot]) {
                const int status = endedStatus[slot];
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            const timespec tenMilliseconds{0, 10'000'000};
            ::nanosleep(&tenMilliseconds, nullptr);
        }
        return true;  // still at it: the browser is on its way
    }
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace platform
