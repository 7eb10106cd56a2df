#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/Pointer.h"

namespace platform::sim {

// A pointer that goes where it is moved and remembers every motion event.
// It may be moved unless told otherwise.
class SimPointer : public system::Pointer {
public:
    bool canMovePointer(bool prompt) override {
        record_.note(prompt ? "canMovePointer prompt" : "canMovePointer");
        return canMove_;
    }
    std::optional<graphics::Point> location() const override { return location_; }
    bool postMove(graphics::Point point) override {
        moves_.push_back(point);
        location_ = point;
        return true;
    }
    std::optional<std::string> permissionSettingsPage() const override { return settingsPage_; }

    void setCanMove(bool canMove) { canMove_ = canMove; }
    void setLocation(std::optional<graphics::Point> location) { location_ = location; }
    void setPermissionSettingsPage(std::optional<std::string> page) { settingsPage_ = std::move(page); }
    // The desktop's later no to its question, or what it allowed taken back.
    void withdraw() const { withdrawn(); }
    const std::vector<graphics::Point>& moves() const { return moves_; }
    void clearMoves() { moves_.clear(); }
    const CallRecord& record() const { return record_; }

private:
    bool canMove_ = true;
    std::optional<graphics::Point> location_ = graphics::Point{0, 0};
    std::optional<std::string> settingsPage_;
    std::vector<graphics::Point> moves_;
    CallRecord record_;
};

}  // namespace platform::sim
