// 青禾抽签: draws lots among the members of one class.

#include "platform/platform.h"
#include "platform/qt/qt_toolkit.h"
#include "windows/app.h"

#include <cstdio>

int main() {
    if (const auto problem = platform::qt::missingDisplay()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    const auto toolkit = platform::qt::makeToolkit();
    const auto random = platform::makeSystemRandom();
    const auto urlOpener = platform::makeSystemUrlOpener();

    windows::App app(*toolkit, {*random, toolkit->messageBox(), *urlOpener, platform::programFolder()});
    app.start();
    return toolkit->run();
}
