#include "app/program.h"

#include "forms/app.h"
#include "platform/platform.h"

#ifdef QINGHE_BACKEND_WIN32
#include "platform/win32/win32_toolkit.h"
#else
#include "platform/qt/qt_toolkit.h"
#endif

namespace app {
namespace {

std::unique_ptr<platform::Toolkit> makeToolkit() {
#ifdef QINGHE_BACKEND_WIN32
    return platform::win32::makeToolkit();
#else
    return platform::qt::makeToolkit();
#endif
}

}  // namespace

int run(const std::function<void()>& started) {
    const auto toolkit = makeToolkit();
    const auto random = platform::makeSystemRandom();
    const auto urlOpener = platform::makeSystemUrlOpener();

    // The list of an installed program, or of one run from a temporary
    // folder, goes to the documents folder, and the box then says why.
    std::string folder = platform::programFolder(), passedOver;
    if (platform::isSystemOrTemporaryFolder(folder)) passedOver.swap(folder);
    forms::App program(*toolkit, {*random,
                                  toolkit->messageBox(),
                                  *urlOpener,
                                  {folder, platform::documentsFolder, passedOver, platform::homeFolder}});
    program.start();
    if (started) started();
    return toolkit->run();
}

}  // namespace app
