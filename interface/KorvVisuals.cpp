/*
 * Picture helpers for the interface: scaling an image to a height while keeping its proportions,
 * and listing the preference toolbar's pictures in pane order.
 */
#include "interface/KorvVisuals.h"

#include "drawing/StatusIconKit.h"

using platform::Ref;
using platform::graphics::Image;

Ref<Image> KorvVisuals::scaleImageWithHeight(const Ref<Image>& image, double height) {
    if (!image || !(image->size().height > 0.0) || !(height > 0.0)) {
        return nullptr;
    }
    // For a 32 by 16 image and a height of 22, the factor is 1.375, giving 44 by 22.
    const double factor = height / image->size().height;
    const platform::graphics::Size size{image->size().width * factor, height};
    // The new image draws the source stretched over its whole rect.
    auto scaled = Image::make(size, [image, size](platform::graphics::Context& context) {
        return image->drawInRect(context, platform::graphics::Rect{0.0, 0.0, size.width, size.height});
    });
    // Keeps the source's template flag on the new image.
    scaled->setTemplate(image->isTemplate());
    return scaled;
}

std::vector<Ref<Image>> KorvVisuals::getPrefsToolbarImages() {
    return {StatusIconKit::imageOfGeneralIcon(),       StatusIconKit::imageOfSessionsIcon(),
            StatusIconKit::imageOfTriggersIcon(),      StatusIconKit::imageOfRizorAvudeIcon(),
            StatusIconKit::imageOfHotkeysIcon(),       StatusIconKit::imageOfNotificationsIcon(),
            StatusIconKit::imageOfAppearanceIcon(),    StatusIconKit::imageOfStatsIcon(),
            StatusIconKit::imageOfVuvuzodoIcon()};
}
