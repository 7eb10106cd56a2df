// The icon-style pop-up shows each style's pictures: the running ones when it
// is closed, and, while its menu is open, the idle and running ones in turn,
// one second each.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/RunLoop.h"

namespace {

// The pop-up's item of the custom images.
constexpr int64_t kPickerCustomStyleTag = 99;

void showPickerPictures(AppDelegate& app, StatusMenu& status, bool running) {
    for (const auto& row : status.statusIconsDict) {
        const auto& image = running ? row.activeImage : row.inactiveImage;
        if (row.item && image) {
            image->setTemplate(true);
            row.item->setImage(image);
        }
    }
    const auto& well = running ? app.customImageSheet().activeWell : app.customImageSheet().inactiveWell;
    const bool bothCustomImages = app.customImageSheet().activeWell && app.customImageSheet().activeWell->image() &&
                                  app.customImageSheet().inactiveWell && app.customImageSheet().inactiveWell->image();
    if (bothCustomImages && status.pAppr_IconStyle) {
        if (auto custom = status.pAppr_IconStyle->itemAtIndex(
                status.pAppr_IconStyle->indexOfItemWithTag(kPickerCustomStyleTag))) {
            well->image()->setTemplate(true);
            custom->setImage(well->image());
        }
    }
    if (status.statusIconPickerOpen) {
        std::weak_ptr<platform::Object> weak = app.shared_from_this();
        app.platform().runLoop->scheduleTimer(
            1.0, false,
            [weak, running](platform::Timer&) {
                if (auto self = weak.lock()) {
                    auto& controller = static_cast<AppDelegate&>(*self);
                    running ? controller.status().updateStatusIconPickerOn()
                            : controller.status().updateStatusIconPickerOff();
                }
            },
            {}, platform::RunLoopModes::Common);
    }
}

}  // namespace

void StatusMenu::updateStatusIconPickerOn() {
    DebugScope scope(app_.debugConsole(), "updateStatusIconPickerOn");
    showPickerPictures(app_, *this, false);
}

void StatusMenu::updateStatusIconPickerOff() {
    DebugScope scope(app_.debugConsole(), "updateStatusIconPickerOff");
    showPickerPictures(app_, *this, true);
}
