#include "app/program.h"

#include "platform/platform.h"
#include "platform/qt/qt_toolkit.h"
#include "windows/app.h"

#include <cstdio>

namespace app {

int run(const std::function<void()>& started) {
    if (const auto problem = platform::qt::missingDisplay()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    const auto toolkit = platform::qt::makeToolkit();
    const auto random = platform::makeSystemRandom();
    const auto urlOpener = platform::makeSystemUrlOpener();

    windows::App program(*toolkit, {*random, toolkit->messageBox(), *urlOpener, platform::programFolder()});
    program.start();
    if (started) started();
    return toolkit->run();
}

}  // namespace app
