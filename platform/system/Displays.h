#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::system {

using DisplayId = std::uint32_t;

// The attached displays.
class Displays {
public:
    virtual ~Displays() = default;

    // The display holding the menu bar; nullopt without any display.
    virtual std::optional<DisplayId> mainDisplay() const = 0;
    // Every display in use as a screen, main display first.
    virtual std::vector<DisplayId> screens() const = 0;
    // Whether the display is built into the machine (a laptop's panel).
    virtual bool isBuiltin(DisplayId display) const = 0;
    // Whether the display mirrors or is mirrored by another.
    virtual bool isInMirrorSet(DisplayId display) const = 0;
};

}  // namespace platform::system
