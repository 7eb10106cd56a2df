// The status item's pictures by icon style, read for the whole run.

#include <string>

#include "drawing/StatusIconKit.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

using platform::Value;

namespace {

// One pop-up position and the two picture factories for it, the off picture first and then the on
// picture.
struct IconStyleRow {
    int64_t position;
    platform::Ref<platform::graphics::Image> (*inactive)();
    platform::Ref<platform::graphics::Image> (*active)();
};

// The pop-up positions without a row have no pictures of their own.
const IconStyleRow kIconStyleRows[] = {
    {0, &StatusIconKit::imageOfPillOff_status, &StatusIconKit::imageOfPillOn_status},
    {1, &StatusIconKit::imageOfPillEmptyOff_status, &StatusIconKit::imageOfPillOn_status},
    {2, &StatusIconKit::imageOfMoleculeOff_status, &StatusIconKit::imageOfMoleculeOn_status},
    {4, &StatusIconKit::imageOfCoffeePotOff_status, &StatusIconKit::imageOfCoffeePotOn_status},
    {5, &StatusIconKit::imageOfCoffee001_Off, &StatusIconKit::imageOfCoffee001_On},
    {6, &StatusIconKit::imageOfCoffee002_Off, &StatusIconKit::imageOfCoffee002_On},
    {7, &StatusIconKit::imageOfKettle_off, &StatusIconKit::imageOfKettle_on},
    {9, &StatusIconKit::imageOfOwlOff_status, &StatusIconKit::imageOfOwlOn_status},
    {11, &StatusIconKit::imageOfEyeOff_status, &StatusIconKit::imageOfEyeOn_status},
    {13, &StatusIconKit::imageOfSunMoonOff_status, &StatusIconKit::imageOfSunMoonOn_status},
    {15, &StatusIconKit::imageOfEmoji_Off_Dark, &StatusIconKit::imageOfEmoji_On_Dark},
    {17, &StatusIconKit::imageOfWords_Off, &StatusIconKit::imageOfWords_On},
};

}  // namespace

// Rebuilds the list from scratch, one entry per row in table order. The entry for position 0 is
// first, and that first entry is the fallback when custom pictures fail. Each rebuild calls the
// factories again for new pictures.
void StatusMenu::buildStatusIconsDict() {
    statusIconsDict.clear();
    for (const auto& row : kIconStyleRows) {
        // With no icon-style pop-up, each entry's item is null, so no entry can match a selected
        // item. The key is the position as a decimal string.
        statusIconsDict.push_back(IconStyleEntry{pAppr_IconStyle ? pAppr_IconStyle->itemAtIndex(row.position) : nullptr,
                                                 row.inactive(), row.active(), std::to_string(row.position)});
    }
}
