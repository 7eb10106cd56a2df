#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/Geometry.h"

namespace platform::ui {

// A screen in the global screen space (origin at the bottom-left of the main
// screen, y up): its whole frame and the part windows may use.
struct Screen {
    graphics::Rect frame;
    graphics::Rect visibleFrame;
    uint32_t displayId = 0;
    std::string name;

    bool operator==(const Screen&) const = default;
};

}  // namespace platform::ui
