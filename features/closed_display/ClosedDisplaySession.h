#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Sound.h"

// What the closed-display feature needs of the session side, answered by the
// controller: the running session and its switch, the lock, the warnings,
// the tone's shared debounce, the running session's menu box and the debug
// console's rows.
class ClosedDisplaySession {
public:
    virtual ~ClosedDisplaySession() = default;

    virtual bool sessionActive() const = 0;
    virtual bool triggerSession() const = 0;
    virtual bool closedDisplayModeOn() const = 0;
    // Switches the mode and keeps the session's record of it.
    virtual void switchClosedDisplayMode(bool on) = 0;
    // False while an external screen and the power adapter are both
    // connected: then closing the lid neither locks nor sounds the tone.
    virtual bool closingTheLidCounts() const = 0;
    virtual void lockScreen() = 0;
    virtual void warnAboutClosedDisplaySleep() = 0;
    // The preference changed while a Trigger session decides: the person is
    // told why nothing changed.
    virtual void tellTriggerSessionDecides(bool allowsSleep) = 0;
    virtual void playWarningTone(const platform::Ref<platform::ui::Sound>& tone) = 0;
    // The running session's menu box shows whether sleep is allowed.
    virtual void showAllowedInMenu(bool allowed) = 0;
    // A console row entering or leaving one of the feature's operations.
    virtual void trace(const char* operation, bool entering) = 0;
};

// Brackets one operation with its console rows.
class ClosedDisplayTrace {
public:
    ClosedDisplayTrace(ClosedDisplaySession& session, const char* operation) : session_(session), operation_(operation) {
        session_.trace(operation_, true);
    }
    ~ClosedDisplayTrace() { session_.trace(operation_, false); }
    ClosedDisplayTrace(const ClosedDisplayTrace&) = delete;
    ClosedDisplayTrace& operator=(const ClosedDisplayTrace&) = delete;

private:
    ClosedDisplaySession& session_;
    const char* operation_;
};
