#pragma once

#include "platform/foundation/Log.h"
#include "platform/system/Pointer.h"

namespace platform::host {

// This desktop offers the program no way yet to move the pointer: every
// check answers no, and says so once in the log.
class HostPointer : public system::Pointer {
public:
    explicit HostPointer(Log& log) : log_(log) {}

    bool canMovePointer(bool) override {
        log_.writeOnce("system.pointer", "The pointer cannot be moved on this desktop, the cursor mover stays off");
        return false;
    }
    std::optional<graphics::Point> location() const override { return std::nullopt; }
    bool postMove(graphics::Point) override { return false; }
    std::optional<std::string> permissionSettingsPage() const override { return std::nullopt; }

private:
    Log& log_;
};

}  // namespace platform::host
