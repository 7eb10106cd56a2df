// The icon-style pop-up shows each style's pictures: the running ones when it
// is closed, and, while its menu is open, the idle and running ones in turn,
// one second each.

#include <memory>

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "platform/foundation/RunLoop.h"

namespace {

// The pop-up's item of the custom images.
constexpr int64_t kPickerCustomStyleTag = 99;

void showPickerPictures(AppDelegate& app, bool running) {
    for (const auto& row : app.statusIconsDict) {
        const auto& image = running ? row.activeImage : row.inactiveImage;
        if (row.item && image) {
            image->setTemplate(true);
            row.item->setImage(image);
        }
    }
    const auto& well = running ? app.customImageSheet().activeWell : app.customImageSheet().inactiveWell;
    const bool bothCustomImages = app.customImageSheet().activeWell && app.customImageSheet().activeWell->image() &&
                                  app.customImageSheet().inactiveWell && app.customImageSheet().inactiveWell->image();
    if (bothCustomImages && app.pAppr_IconStyle) {
        if (auto custom = app.pAppr_IconStyle->itemAtIndex(app.pAppr_IconStyle->indexOfItemWithTag(kPickerCustomStyleTag))) {
            well->image()->setTemplate(true);
            custom->setImage(well->image());
        }
    }
    if (app.statusIconPickerOpen) {
        std::weak_ptr<platform::Object> weak = app.shared_from_this();
        app.platform().runLoop->scheduleTimer(
            1.0, false,
            [weak, running](platform::Timer&) {
                if (auto self = weak.lock()) {
                    auto& controller = static_cast<AppDelegate&>(*self);
                    running ? controller.updateStatusIconPickerOn() : controller.updateStatusIconPickerOff();
                }
            },
            {}, platform::RunLoopModes::Common);
    }
}

}  // namespace

void AppDelegate::updateStatusIconPickerOn() {
    DebugScope scope(*this, "updateStatusIconPickerOn");
    showPickerPictures(*this, false);
}

void AppDelegate::updateStatusIconPickerOff() {
    DebugScope scope(*this, "updateStatusIconPickerOff");
    showPickerPictures(*this, true);
}
