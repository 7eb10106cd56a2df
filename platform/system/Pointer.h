#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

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
    // The mover is on: a desktop that asks the person before the pointer
    // may be moved asks now, while they are there to answer, and not at the
    // first move, which comes once they have gone away.
    virtual void getReady() {}
    // The mover is off: what it held is let go (a desktop shows the person
    // that a remote session runs for as long as one is open).
    virtual void letGo() {}

    // Runs on the main thread when the pointer can no longer be moved after
    // canMovePointer said it could: the desktop's answer to its question came
    // later, and was no, or the desktop withdrew what it had allowed.
    void whenWithdrawn(std::function<void()> withdrawn) { withdrawn_ = std::move(withdrawn); }

    // Runs on the main thread before the desktop asks the person its own
    // question, which may not say who asks: the program says why on screen,
    // then calls goOn(true) to have the question asked, goOn(false) to ask
    // nothing. eachLaunch: the desktop keeps no answer, and asks at each
    // launch with the mover on. Without it the question is asked at once.
    using GoOn = std::function<void(bool goOn)>;
    using Explain = std::function<void(bool eachLaunch, GoOn goOn)>;
    void beforeAsking(Explain explain) { explain_ = std::move(explain); }

protected:
    void withdrawn() const {
        if (withdrawn_) withdrawn_();
    }
    void explainAsking(bool eachLaunch, GoOn goOn) const {
        if (explain_) {
            explain_(eachLaunch, std::move(goOn));
        } else {
            goOn(true);
        }
    }

private:
    std::function<void()> withdrawn_;
    Explain explain_;
};

}  // namespace platform::system
