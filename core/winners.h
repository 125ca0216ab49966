#pragma once
// The winners list: the names the user keeps, in the order they were added.

#include "platform/platform.h"

namespace core {

// Appends the shown name to the list; nothing when no name is shown. The
// same name may stand in the list more than once.
void addShownName(const platform::Label& shownName, platform::ListBox& winners);

// Removes the selected entry; the ones after it move up. Nothing when no
// entry is selected.
void removeSelected(platform::ListBox& winners);

void clearList(platform::ListBox& winners);

// Empties the shown name; the list stays as it is.
void clearShownName(platform::Label& shownName);

}  // namespace core
