#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"

namespace platform::system {

// The mouse pointer, moved by synthesized motion events.
class Pointer {
public:
    virtual ~Pointer() = default;

    // Whether this process may move the pointer; with prompt set the desktop
    // may ask the user to allow it.
    virtual bool canMovePointer(bool prompt) = 0;
    // Where the pointer is, in global display coordinates (origin at the top
    // left of the main display, y growing downwards); nullopt when unknown.
    virtual std::optional<graphics::Point> location() const = 0;
    // Posts one motion event to that point; false when it could not be posted.
    virtual bool postMove(graphics::Point point) = 0;
    // The desktop's settings page that grants the permission, where it has one.
    virtual std::optional<std::string> permissionSettingsPage() const = 0;
};

}  // namespace platform::system
