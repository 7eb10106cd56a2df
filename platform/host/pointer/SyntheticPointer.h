#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::host {

// Moves the mouse pointer by synthesized events, as if the user moved it.
class SyntheticPointer {
public:
    virtual ~SyntheticPointer() = default;

    // Moves the pointer to the point, in points (the unit the screens are
    // given in) from the top-left corner of the screen space; false when the
    // event could not be sent.
    virtual bool moveTo(int x, int y) = 0;
    // Where the pointer is, in the same points; nullopt when unknown.
    virtual std::optional<std::pair<int, int>> position() const = 0;
};

// How many of the X server's pixels make one point (the toolkit's scale).
using PixelsPerPoint = std::function<int()>;

// The X display's test extension when there is an X display outside a Wayland
// session, else a virtual
// pointing device of the kernel's (/dev/uinput) when this user may make one,
// spanning a screen of the given size in points; null when neither works,
// which is the answer to whether the pointer can be moved at all.
std::unique_ptr<SyntheticPointer> makeSyntheticPointer(int screenWidth, int screenHeight, PixelsPerPoint scale = {});

}  // namespace platform::host
