#pragma once

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

// Picture helpers of the interface.
class KorvVisuals {
public:
    // The image drawn at the given height, its width scaled by the same
    // factor; nullptr for a missing or empty image.
    static platform::Ref<platform::graphics::Image> scaleImageWithHeight(
        const platform::Ref<platform::graphics::Image>& image, double height);

    // A new list of the nine preference toolbar pictures, by pane number:
    // General, Sessions, Triggers, Rizor Avude, Hotkeys, Notifications,
    // Appearance, Statistics, then the companion's picture.
    static std::vector<platform::Ref<platform::graphics::Image>> getPrefsToolbarImages();
};
