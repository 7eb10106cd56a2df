// The status menu's checkboxes of the running session: display sleep, the
// screen saver (with its delay in a Trigger session) and closed-display
// sleep. They change the running session only: without one they are not
// shown, and a call then changes nothing (a display assertion or a
// closed-display choice made then would outlive the click).

#include <cstdint>
#include <memory>

#include "core/ControlReads.h"
#include "core/KorvSession.h"
#include "core/PreferenceKeys.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr double kClosedDisplayWarningDelay = 0.5;
}  // namespace

bool StatusMenu::sessionIsRunning() const {
    const KorvSession* session = session_.record();
    return session && session->isActive();
}

void StatusMenu::enableDisableDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(console_, "enableDisableDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    auto& log = *platform_.log;
    KorvSession& session = *session_.record();
    const bool allow = isNotOff(csMenu_AllowDispSleep);
    const bool can = session.returnCanDisplaySleep();
    const bool trigger = session.origin() == SessionOriginTrigger;

    if (allow && can) {
        log.write("Display is already allowed to sleep. Not sure what happened here.");
    } else if (!allow && !can) {
        log.write("Display is already NOT allowed to sleep. Not sure what happened here.");
    } else if (!allow) {
        log.write(
            "Display should NOT be allowed to sleep, but currently there is NO assertion to keep it awake. Creating "
            "assertion...");
        if (trigger) {
            // The trigger engine leaves a display assertion changed by hand alone.
            session_.keepTriggerDisplaySleepAsSet();
            session.startTriggerDisplayPA();
        } else {
            session.startSingleDisplayPA();
        }
    } else {
        log.write(
            "Display should be allowed to sleep, but currently an assertion is keeping it awake. Removing assertion...");
        if (trigger) {
            session_.keepTriggerDisplaySleepAsSet();
            session.endTriggerDisplayPA();
        } else {
            session.endSingleDisplayPA();
        }
    }
}

void StatusMenu::enableDisableScreenSaverTimerFromMenu(platform::Object*) {
    DebugScope scope(console_, "enableDisableScreenSaverTimerFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    features_.screenSaver.sessionAllows = isNotOff(csMenu_AllowSS);
    if (session_.record()->isTrigger()) {
        session_.keepTriggerScreenSaverAsSet();
    }
    session_.followIdleSampling();
    if (!session_.record()->isTrigger()) {
        return;
    }
    if (session_.triggerScreenSaverDelay() == UINT64_MAX) {
        askForScreenSaverDelay(nullptr);
    }
}

void StatusMenu::askForScreenSaverDelay(platform::Object*) {
    DebugScope scope(console_, "askForScreenSaverDelay");
    if (askingForScreenSaverDelay_) {
        return;
    }
    askingForScreenSaverDelay_ = true;
    const struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked{askingForScreenSaverDelay_};
    auto carrier = std::make_shared<KorvAlert>(*platform_.application);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    const int64_t step = carrier->askForScreenSaverDelay(*platform_.strings);
    if (step != -1) {
        session_.setTriggerScreenSaverDelay(static_cast<uint64_t>(step));
    }
}

void StatusMenu::enableDisableClosedDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(console_, "enableDisableClosedDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    const bool allowsSleep = isNotOff(csMenu_AllowClsdDispSleep);
    features_.closedDisplay.menuAllowsSleep = allowsSleep;
    session_.manageClosedDisplayMode();
    if (!allowsSleep) {
        // Prepared after the menu's action has returned.
        platform_.runLoop->post(whileAlive([this] { scheduleClosedDisplayWarning(); }));
    }
}

void StatusMenu::scheduleClosedDisplayWarning() {
    // Unticked again while the warning is up: that warning is the answer, and
    // nothing waits to warn again once it is answered.
    if (session_.isWarningAboutClosedDisplaySleep()) {
        return;
    }
    if (!(platform_.defaults && platform_.defaults->boolForKey(PrefKey::SuppressClosedDisplayWarning)) && statusMenu) {
        statusMenu->cancelTracking();
    }
    platform_.runLoop->performAfterDelay(kClosedDisplayWarningDelay,
                                         whileAlive([this] { session_.warnAboutClosedDisplaySleep(); }));
}
