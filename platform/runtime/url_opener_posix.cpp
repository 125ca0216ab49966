// Opening a web page on Linux desktops: xdg-open, found on PATH and started
// directly with the address as its only argument, never through a shell.

#include "platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

class XdgUrlOpener final : public UrlOpener {
public:
    ~XdgUrlOpener() override { reap(); }

    void open(std::uintptr_t, std::string_view address) override {
        reap();
        std::string program = "xdg-open";
        std::string argument(address);
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) children_.push_back(pid);
    }

private:
    // xdg-open hands the page to the browser and ends; collect the ones that
    // have ended, without waiting for any.
    void reap() {
        std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace platform
