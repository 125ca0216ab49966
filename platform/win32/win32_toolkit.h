#pragma once
// The native Win32 backend (user32, gdi32, comctl32). This header names no
// Windows type, so app/ can choose the backend without seeing windows.h.

#include "platform/platform.h"

#include <memory>

namespace platform::win32 {

std::unique_ptr<Toolkit> makeToolkit();

}  // namespace platform::win32
