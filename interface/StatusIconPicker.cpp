// The icon-style pop-up shows each style's pictures: the running ones when it
// is closed, and, while its menu is open, the idle and running ones in turn,
// one second each.

#include <memory>

#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuWindows.h"
#include "platform/Platform.h"
#include "platform/foundation/RunLoop.h"

namespace {

// The pop-up's item of the custom images.
constexpr int64_t kPickerCustomStyleTag = 99;

}  // namespace

void StatusMenu::showPickerPictures(bool running) {
    for (const auto& row : statusIconsDict) {
        const auto& image = running ? row.activeImage : row.inactiveImage;
        if (row.item && image) {
            image->setTemplate(true);
            row.item->setImage(image);
        }
    }
    const auto picture = windows_.customPicture(running);
    const bool bothCustomImages = windows_.customPicture(true) && windows_.customPicture(false);
    if (bothCustomImages && pAppr_IconStyle) {
        if (auto custom = pAppr_IconStyle->itemAtIndex(pAppr_IconStyle->indexOfItemWithTag(kPickerCustomStyleTag))) {
            picture->setTemplate(true);
            custom->setImage(picture);
        }
    }
    if (statusIconPickerOpen) {
        platform_.runLoop->scheduleTimer(
            1.0, false,
            whileAlive([this, running] { running ? updateStatusIconPickerOn() : updateStatusIconPickerOff(); }),
            {}, platform::RunLoopModes::Common);
    }
}

void StatusMenu::updateStatusIconPickerOn() {
    DebugScope scope(console_, "updateStatusIconPickerOn");
    showPickerPictures(false);
}

void StatusMenu::updateStatusIconPickerOff() {
    DebugScope scope(console_, "updateStatusIconPickerOff");
    showPickerPictures(true);
}
