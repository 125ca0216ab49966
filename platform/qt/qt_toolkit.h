#pragma once
// The Qt 6 Widgets backend. This header names no Qt type, so app/ and the
// tests can choose the backend without seeing Qt.

#include "platform/platform.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::qt {

// Why no window can be shown here (no display to connect to), or nothing.
std::optional<std::string> missingDisplay();

// The toolkit; creates the Qt application object unless one exists. The
// program's command line is not passed on: the program takes none.
std::unique_ptr<Toolkit> makeToolkit();

}  // namespace platform::qt
