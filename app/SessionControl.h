#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"

class ControllerParts;

// Starting, ticking and ending a keep-awake session, and the controller's reactions to
// the session record and the running applications it observes. Main thread only.
class SessionControl {
public:
    explicit SessionControl(ControllerParts& app) : app_(app) {}

    // --- app/SessionControl.cpp: starting, ticking and ending a session -------
    // Starts a session from a SessionStartCode or a number of seconds; the
    // status item as sender takes the default-duration pop-up's tag instead.
    // A code below SessionStartNoCountdown is refused and starts nothing.
    void startSessionWithDuration(platform::Object* sender, int64_t duration);
    // The start button of the custom-duration popover.
    void startOtherTimedSession(platform::Object* sender);
    void checkSessionTime();   // the countdown's tick
    void checkSessionClock();  // the until-clock session's tick
    // Ends the session, whatever state it is in; runs every step every time.
    void killSession();
    // Ends a running session without its end sound, for the new one that
    // starts at once; called only once the new start is sure to happen.
    void endSessionForNewOne();
    // Keeps the single-use display assertion in line with "Allow Display Sleep".
    void enableDisableDisplaySleep(platform::Object* sender);
    // The end of an until-clock start: end-time text, the common start steps,
    // then the clock check, run once at once.
    void startUntilClockSession(platform::Date endDate);

    // --- app/SessionTicks.cpp: when the countdown or clock check ticks ----------
    // A countdown of this many seconds starts counting now.
    void startCountdown(int64_t seconds);
    // The session's one tick timer, for a countdown or (given its end) an until-clock session.
    void makeSessionTimer(platform::Value clockEnd);
    // The countdown's seconds left by the clock (0 without a countdown).
    int64_t countdownRemaining() const;
    // Brings the record's seconds left up to the clock between ticks.
    void refreshTimeRemaining();
    // The running until-clock session's end, carried by its tick.
    std::optional<platform::Date> clockSessionEnd() const;
    // Now on the timed session's clock: the monotonic reading for a countdown,
    // the wall clock's seconds for an until-clock session.
    double sessionClockNow() const;
    // The next tick: when what a person sees of the count next changes (every
    // second while the status menu or seconds are shown), at the latest the end;
    // at the next second when how the count is shown has just changed.
    void planSessionTick(bool shownFormChanged = false);

    // --- app/SessionReactions.cpp: reactions to observed changes ---------------
    // The one handler of every observed change. The change holds "new" and,
    // where the observation asks for it, "old"; the running applications'
    // "old" is the list of names of the applications that have just quit
    // (null for one without a name).
    void observeValueForKeyPath(std::string_view keyPath, const platform::Object* object,
                                const platform::Value& change, const void* context);
    // The context marker of the two running-applications observations.
    static const void* runningApplicationsObservationContext();
    // The parts of the dispatcher's table.
    void sessionStateChanged();
    void sessionStarted();
    void sessionEnded();
    void runningApplicationsChanged(const platform::Value& change);

    // --- app/KeyValueObservers.cpp: registering the observations ---------------
    // The session record's "active", "timeRemaining" and "cdmEnabled", then
    // the workspace's running applications twice (new and old values).
    void observeSessionAndRunningApplications();
    // The state of the twenty preference checkboxes.
    void setupButtonObservers();

    // --- Observations the controller registered (undone when it goes) -----------
    std::vector<uint64_t> runningApplicationsObservations;
    std::vector<std::pair<platform::Ref<platform::ui::Button>, uint64_t>> checkboxObservations;

    // --- Session control ---------------------------------------------------------
    // The running countdown's or clock check's next tick (common modes); a
    // clock check carries the end date as its user info.
    platform::Ref<platform::Timer> sessionTimer;
    // The timed session's start on its clock (monotonic for a countdown, the
    // wall clock for an until-clock session): its ticks land on its whole seconds.
    double sessionTickOrigin = 0.0;
    bool countingDown = false;         // a countdown runs
    int64_t countdownLength = 0;       // its seconds at the start

    // --- Session features: per-session values, flags and timers ----------------
    bool ct_AllowDispSleep = false;                      // the owning trigger's options
    bool ct_AllowScrnSvr = false;
    uint64_t ct_ScreenSaverDelay = 0;  // ScreenSaverDelayStep of the owning trigger; all bits set: none
    bool trggr_Override_DispSleep = false;  // a Trigger session's display sleep changed by hand
    bool trggr_Override_ScrnSvr = false;
    std::optional<std::string> currentActiveTrigger;  // the trigger owning the running session

private:
    ControllerParts& app_;
};
