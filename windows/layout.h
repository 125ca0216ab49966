#pragma once
// The program's two windows as data: every control with its stored text,
// place and size in twips, font and tab order.

#include "platform/platform.h"

namespace windows {

const platform::Window& mainWindow();      // Form1
const platform::Window& settingsWindow();  // Form2

}  // namespace windows
