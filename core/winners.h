#pragma once
// The winners list: the names the user keeps, in the order they were added.

#include "platform/platform.h"

#include <cstdint>

namespace core {

// As many entries as a 16-bit count can number; adding beyond does nothing.
inline constexpr std::int16_t kMaxWinners = 32767;

// Appends the shown name to the list; nothing when no name is shown or the
// list is full. The same name may stand in the list more than once.
void addShownName(const platform::Label& shownName, platform::ListBox& winners);

// Removes the selected entry; the ones after it move up. Nothing when no
// entry is selected. Nothing is selected afterwards, so a second press of
// "删除选中" does not take away an entry the user never chose.
void removeSelected(platform::ListBox& winners);

void clearList(platform::ListBox& winners);

// Empties the shown name; the list stays as it is.
void clearShownName(platform::Label& shownName);

}  // namespace core
