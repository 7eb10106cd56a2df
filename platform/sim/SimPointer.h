#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/Pointer.h"

namespace platform::sim {

// A pointer that goes where it is moved and remembers every motion event.
// It may be moved unless told otherwise. Told so, it stands for a desktop
// that asks the person before the pointer may move, as the portal's remote
// desktop does: readied, it has the program explain first, one explanation
// at a time, and asks only once told to go on; letting go voids an
// explanation still up.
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
    void getReady() override {
        if (!asksThePerson_ || readied_) return;
        readied_ = true;
        explainAsking(*asksThePerson_ == Asks::EachLaunch, [this, explanation = ++explanations_](bool goOn) {
            if (explanation != explanations_ || !readied_) return;
            // Turned off there, it is explained again when readied next.
            readied_ = goOn;
            if (goOn) ++desktopAsked_;
        });
    }
    void letGo() override {
        readied_ = false;
        ++explanations_;
    }

    void setCanMove(bool canMove) { canMove_ = canMove; }
    void setLocation(std::optional<graphics::Point> location) { location_ = location; }
    void setPermissionSettingsPage(std::optional<std::string> page) { settingsPage_ = std::move(page); }
    // The desktop asks the person once the mover is readied: keeping the
    // answer, or asking at each launch; nullopt: it asks nothing. Its later
    // no is withdraw().
    enum class Asks { KeepingTheAnswer, EachLaunch };
    void setAsksThePerson(std::optional<Asks> asks) { asksThePerson_ = asks; }
    // How often the desktop asked its own question.
    int desktopAsked() const { return desktopAsked_; }
    // The desktop's later no to its question, or what it allowed taken back.
    void withdraw() const { withdrawn(); }
    const std::vector<graphics::Point>& moves() const { return moves_; }
    void clearMoves() { moves_.clear(); }
    const CallRecord& record() const { return record_; }

private:
    bool canMove_ = true;
    std::optional<graphics::Point> location_ = graphics::Point{0, 0};
    std::optional<std::string> settingsPage_;
    std::optional<Asks> asksThePerson_;
    bool readied_ = false;
    unsigned explanations_ = 0;
    int desktopAsked_ = 0;
    std::vector<graphics::Point> moves_;
    CallRecord record_;
};

}  // namespace platform::sim
