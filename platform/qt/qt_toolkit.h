#pragma once
// The Qt 6 Widgets backend. This header names no Qt type, so app/ and the
// tests can choose the backend without seeing Qt.

#include "platform/platform.h"

#include <memory>

namespace platform::qt {

// The toolkit; creates the Qt application object unless one exists. The
// program's command line is not passed on: the program takes none. Where
// there is no desktop to show a window on, it says so in one sentence and
// ends the program with status 1.
std::unique_ptr<Toolkit> makeToolkit();

}  // namespace platform::qt
