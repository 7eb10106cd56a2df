// The status menu's checkboxes of the running session: display sleep, the
// screen saver (with its delay in a Trigger session) and closed-display
// sleep. They change the running session only: without one they are not
// shown, and a call then changes nothing (a display assertion or a
// closed-display choice made then would outlive the click).

#include <cstdint>
#include <memory>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "core/ControlReads.h"
#include "core/PreferenceKeys.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr double kClosedDisplayWarningDelay = 0.5;
}  // namespace

bool StatusMenu::sessionIsRunning() const { return app_.korvSession && app_.korvSession->isActive(); }

void StatusMenu::enableDisableDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(app_.debugConsole(), "enableDisableDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    auto& log = *platform_.log;
    const bool allow = isNotOff(csMenu_AllowDispSleep);
    const bool can = app_.korvSession->returnCanDisplaySleep();
    const bool trigger = app_.korvSession->origin() == SessionOriginTrigger;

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
            app_.trggr_Override_DispSleep = true;
            app_.korvSession->startTriggerDisplayPA();
        } else {
            app_.korvSession->startSingleDisplayPA();
        }
    } else {
        log.write(
            "Display should be allowed to sleep, but currently an assertion is keeping it awake. Removing assertion...");
        if (trigger) {
            app_.trggr_Override_DispSleep = true;
            app_.korvSession->endTriggerDisplayPA();
        } else {
            app_.korvSession->endSingleDisplayPA();
        }
    }
}

void StatusMenu::enableDisableScreenSaverTimerFromMenu(platform::Object*) {
    DebugScope scope(app_.debugConsole(), "enableDisableScreenSaverTimerFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    app_.screenSaver().sessionAllows = isNotOff(csMenu_AllowSS);
    if (app_.korvSession->isTrigger()) {
        app_.trggr_Override_ScrnSvr = true;
    }
    app_.followIdleSampling();
    if (!app_.korvSession->isTrigger()) {
        return;
    }
    if (app_.ct_ScreenSaverDelay == UINT64_MAX) {
        askForScreenSaverDelay(&app_);
    }
}

void StatusMenu::askForScreenSaverDelay(platform::Object*) {
    DebugScope scope(app_.debugConsole(), "askForScreenSaverDelay");
    auto carrier = std::make_shared<KorvAlert>(*platform_.application);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    const int64_t step = carrier->askForScreenSaverDelay(*platform_.strings);
    if (step != -1) {
        app_.ct_ScreenSaverDelay = static_cast<uint64_t>(step);
    }
}

void StatusMenu::enableDisableClosedDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(app_.debugConsole(), "enableDisableClosedDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    const bool allowsSleep = isNotOff(csMenu_AllowClsdDispSleep);
    app_.closedDisplay().menuAllowsSleep = allowsSleep;
    app_.manageClosedDisplayMode();
    if (!allowsSleep) {
        // Prepared after the menu's action has returned.
        platform_.runLoop->post([this] { scheduleClosedDisplayWarning(); });
    }
}

void StatusMenu::scheduleClosedDisplayWarning() {
    if (!(app_.defaults && app_.defaults->boolForKey(PrefKey::SuppressClosedDisplayWarning)) && statusMenu) {
        statusMenu->cancelTracking();
    }
    platform_.runLoop->performAfterDelay(kClosedDisplayWarningDelay, [this] { app_.warnAboutClosedDisplaySleep(); });
}
