#include "app/program.h"

#include "forms/app.h"
#include "platform/platform.h"

#ifdef QINGHE_BACKEND_WIN32
#include "platform/win32/win32_toolkit.h"
#else
#include "platform/qt/qt_toolkit.h"
#endif

#include <cstdio>

namespace app {
namespace {

std::unique_ptr<platform::Toolkit> makeToolkit() {
#ifdef QINGHE_BACKEND_WIN32
    return platform::win32::makeToolkit();
#else
    if (const auto problem = platform::qt::missingDisplay()) {
        std::fputs((*problem + "\n").c_str(), stderr);
        return nullptr;
    }
    return platform::qt::makeToolkit();
#endif
}

}  // namespace

int run(const std::function<void()>& started) {
    const auto toolkit = makeToolkit();
    if (!toolkit) return 1;
    const auto random = platform::makeSystemRandom();
    const auto urlOpener = platform::makeSystemUrlOpener();

    // An installed program's list goes to the documents folder.
    std::string folder = platform::programFolder();
    if (platform::isSystemFolder(folder)) folder.clear();
    forms::App program(*toolkit, {*random, toolkit->messageBox(), *urlOpener, {folder, platform::documentsFolder}});
    program.start();
    if (started) started();
    return toolkit->run();
}

}  // namespace app
