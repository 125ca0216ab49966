/*
 * Edits the winners list and the shown name directly in their controls, keeping no copy.
 */
#include "core/winners.h"

namespace core {

void addShownName(const platform::Label& shownName, platform::ListBox& winners) {
    if (shownName.text().empty() || winners.count() >= kMaxWinners) return;
    winners.append(shownName.text());
}

void removeSelected(platform::ListBox& winners) {
    const std::int16_t selected = winners.selectedIndex();
    // Index 0 is a real entry; only a negative one means no selection.
    if (selected < 0) return;
    winners.removeAt(selected);
    winners.clearSelection();
}

void clearList(platform::ListBox& winners) { winners.clear(); }

void clearShownName(platform::Label& shownName) { shownName.setText(""); }

}  // namespace core
