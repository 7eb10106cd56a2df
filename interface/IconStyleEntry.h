#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/MenuItem.h"

// One row of the icon-style table: the icon-style pop-up's item of a style and
// the style's two pictures. The status icon finds the row of the selected
// item by identity, not by title.
struct IconStyleEntry {
    platform::Ref<platform::ui::MenuItem> item;
    platform::Ref<platform::graphics::Image> inactiveImage;  // while no session runs
    platform::Ref<platform::graphics::Image> activeImage;    // while a session runs
    std::string position;                                    // the item's pop-up position as decimal text
};
