// The status menu's checkboxes of the running session: display sleep, the
// screen saver (with its delay in a Trigger session) and closed-display
// sleep. They change the running session only: without one they are not
// shown, and a call then changes nothing (a display assertion or a
// closed-display choice made then would outlive the click).

#include <cstdint>
#include <memory>

#include "app/AppDelegate.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr double kClosedDisplayWarningDelay = 0.5;
}  // namespace

bool AppDelegate::sessionIsRunning() const { return korvSession && korvSession->isActive(); }

void AppDelegate::enableDisableDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(*this, "enableDisableDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    auto& log = *platform_.log;
    const bool allow = isNotOff(csMenu_AllowDispSleep);
    const bool can = korvSession->returnCanDisplaySleep();
    const bool trigger = korvSession->origin() == SessionOriginTrigger;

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
            trggr_Override_DispSleep = true;
            korvSession->startTriggerDisplayPA();
        } else {
            korvSession->startSingleDisplayPA();
        }
    } else {
        log.write(
            "Display should be allowed to sleep, but currently an assertion is keeping it awake. Removing assertion...");
        if (trigger) {
            trggr_Override_DispSleep = true;
            korvSession->endTriggerDisplayPA();
        } else {
            korvSession->endSingleDisplayPA();
        }
    }
}

void AppDelegate::enableDisableScreenSaverTimerFromMenu(platform::Object*) {
    DebugScope scope(*this, "enableDisableScreenSaverTimerFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    screenSaver_->sessionAllows = isNotOff(csMenu_AllowSS);
    if (korvSession->isTrigger()) {
        trggr_Override_ScrnSvr = true;
    }
    followIdleSampling();
    if (!korvSession->isTrigger()) {
        return;
    }
    if (ct_ScreenSaverDelay == UINT64_MAX) {
        askForScreenSaverDelay(this);
    }
}

void AppDelegate::askForScreenSaverDelay(platform::Object*) {
    DebugScope scope(*this, "askForScreenSaverDelay");
    auto carrier = std::make_shared<KorvAlert>(*platform_.application);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    const int64_t step = carrier->askForScreenSaverDelay(*platform_.strings);
    if (step != -1) {
        ct_ScreenSaverDelay = static_cast<uint64_t>(step);
    }
}

void AppDelegate::enableDisableClosedDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(*this, "enableDisableClosedDisplaySleepFromMenu");
    if (!sessionIsRunning()) {
        return;
    }
    const bool allowsSleep = isNotOff(csMenu_AllowClsdDispSleep);
    closedDisplay().menuAllowsSleep = allowsSleep;
    manageClosedDisplayMode();
    if (!allowsSleep) {
        // Prepared after the menu's action has returned.
        platform_.runLoop->post([this] { scheduleClosedDisplayWarning(); });
    }
}

void AppDelegate::scheduleClosedDisplayWarning() {
    if (!(defaults && defaults->boolForKey(PrefKey::SuppressClosedDisplayWarning)) && statusMenu) {
        statusMenu->cancelTracking();
    }
    platform_.runLoop->performAfterDelay(kClosedDisplayWarningDelay, [this] { warnAboutClosedDisplaySleep(); });
}
