#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

class KorvSession;

// What the status item and its menu read of the running session and ask of
// whoever runs it: the session record and its clock, starting and ending,
// and the running session's settings changed from the menu. The controller
// answers.
class StatusMenuSession {
public:
    virtual ~StatusMenuSession() = default;

    // The session record; none until the launch has made it.
    virtual KorvSession* record() const = 0;

    // --- The timed session's clock ---
    virtual bool countingDown() const = 0;
    // The countdown's whole seconds left by the clock (0 without a countdown).
    virtual int64_t countdownRemaining() const = 0;
    // The countdown's seconds left on its monotonic clock, to the fraction.
    virtual double countdownSecondsLeft() const = 0;
    // The running until-clock session's end.
    virtual std::optional<platform::Date> clockSessionEnd() const = 0;
    // The record's seconds left brought up to the clock.
    virtual void refreshTimeRemaining() = 0;
    // The next tick planned again (at the next second when how the count is
    // shown has just changed).
    virtual void planSessionTick(bool shownFormChanged) = 0;

    // --- Starting and ending ---
    // A session of the duration (seconds or a SessionStartCode); the status
    // item as sender starts the default duration instead.
    virtual void startSession(platform::Object* sender, int64_t duration) = 0;
    // Ends the running session without its end sound, for one starting at once.
    virtual void endSessionForNewOne() = 0;
    virtual void endSession() = 0;
    // A Trigger session is not ended by hand: the person is asked whether to
    // disable Triggers.
    virtual void askToDisableTriggers() = 0;
    // That question is up now.
    virtual bool isAskingToDisableTriggers() const = 0;

    // --- The running session's settings changed from the menu ---
    // The owning trigger's screen-saver delay, a ScreenSaverDelayStep; all
    // bits set: none.
    virtual uint64_t triggerScreenSaverDelay() const = 0;
    virtual void setTriggerScreenSaverDelay(uint64_t step) = 0;
    // The trigger engine leaves a Trigger session's display sleep, or its
    // screen saver, as it was set by hand.
    virtual void keepTriggerDisplaySleepAsSet() = 0;
    virtual void keepTriggerScreenSaverAsSet() = 0;
    // Idle sampling runs while something needs it (the screen saver's timer).
    virtual void followIdleSampling() = 0;
    // Closed-display mode follows the running session's choice.
    virtual void manageClosedDisplayMode() = 0;
    virtual void warnAboutClosedDisplaySleep() = 0;
    // That warning is up now.
    virtual bool isWarningAboutClosedDisplaySleep() const = 0;
};
