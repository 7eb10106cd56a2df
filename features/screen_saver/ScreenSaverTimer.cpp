// Starting the screen saver during a session once the user has been idle for
// the session's delay, unless something the user named is running, someone
// is connected remotely, the screen is locked, there was recent input, or the
// lid is closed without an external screen.

#include <algorithm>
#include <string>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "features/screen_saver/ScreenSaverExceptionNames.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

// A running screen saver is not started again; screensaverIsActive is the guard.
void AppDelegate::checkIfScreenSaverShouldActivate() {
    if (screensaverIsActive) {
        return;
    }
    // A trigger session uses its own stored step; otherwise the slider's position is the step, and
    // with no slider the step is -1, which makes the delay unreachable. Step 4, for example, gives
    // 15*4-30 = 30 minutes, so delay is 1800 seconds.
    const int64_t step = korvSession->isTrigger()
                             ? static_cast<int64_t>(ct_ScreenSaverDelay)
                             : static_cast<int64_t>(pGen_SSSlider ? pGen_SSSlider->doubleValue() : -1.0);
    const uint64_t delay = screenSaverDelaySeconds(step);
    // Idle time below the delay means the person returned in time, so the closed lid's grace
    // period ends.
    if (systemIdleTime < delay) {
        closedDisplay().endGracePeriod();
    }
    bool blocked = closedDisplay().displayJustOpened;
    if (systemIdleTime >= delay) {
        // Running names are refreshed only when the delay has passed and the session has
        // exceptions, so an idle check with no exceptions reads no process lists.
        if (!cs_ScrnSvrExcptns.empty()) {
            getAppIcons = false;
            allowAppAndProcessRefresh = true;
            maintainRunningAppsAndProcesses(this);
            const auto running = [&](const std::vector<std::string>& names) {
                return std::any_of(cs_ScrnSvrExcptns.begin(), cs_ScrnSvrExcptns.end(), [&](const std::string& name) {
                    return std::find(names.begin(), names.end(), name) != names.end();
                });
            };
            // An exception blocks if it equals a running application's or a running process's name
            // exactly.
            blocked = blocked || running(runningAppNames) || running(runningProcessNames);
        }
        // The remote check applies only when the remote-connections entry is in the session's
        // exceptions.
        if (std::find(cs_ScrnSvrExcptns.begin(), cs_ScrnSvrExcptns.end(), kRemoteConnectionsException) !=
                cs_ScrnSvrExcptns.end() &&
            korvValues->isRemoteUserConnected()) {
            blocked = true;
        }
        if (korvValues->isScreenLocked()) {
            blocked = true;
        }
        // Input events more recent than the delay block even when the idle time has reached it.
        if (secsSinceLastHIDEvent < delay) {
            blocked = true;
        }
    }
    // The closed-lid check runs whatever the idle time, but it only matters once the idle time
    // reaches the delay, because starting needs both.
    if (thisMacIsLaptop && closedDisplay().displayClosed && korvSession->cdmEnabled() && !korvValues->isExternalScreenConnected()) {
        blocked = true;
    }
    if (!blocked && systemIdleTime >= delay) {
        platform_.log->write("System has been idle for " + std::to_string(systemIdleTime) +
                             "s, screensaver set to start after " + std::to_string(static_cast<int64_t>(delay)) +
                             "s, starting screensaver");
        if (platform_.screenSaver) {
            platform_.screenSaver->start();
        }
    }
}

void AppDelegate::updateCurrentSessionScreenSaverExceptions(platform::Object*) {
    DebugScope scope(*this, "updateCurrentSessionScreenSaverExceptions", DebugExit::EndPrefix);
    platform::Value list;
    if (korvSession->isTrigger()) {
        if (triggers_ArrayController && currentActiveTrigger) {
            for (const auto& record : triggers_ArrayController->arrangedObjects()) {
                // Every record is scanned; if several share the active trigger's name, the last
                // one's list wins. No match leaves the list empty.
                if (record["Name"].stringOr("") == *currentActiveTrigger && record["Name"].isString()) {
                    list = record["Screen Saver Exceptions"];
                }
            }
        }
    } else if (defaults) {
        list = defaults->object("Screen Saver Exceptions");
    }
    // Only entries carrying a string "name" become exceptions; a missing or non-list value gives
    // none.
    cs_ScrnSvrExcptns = screenSaverExceptionNames(list);
}

void AppDelegate::enableDisableScreenSaverTimer(platform::Object*) {
    DebugScope scope(*this, "enableDisableScreenSaverTimer");
    // Preferences are saved before the running session is told of the change.
    savePreferences(this);
    const bool allowed = isNotOff(pGen_AllowSS);
    // A running trigger session goes through the trigger handler; a running manual session has its
    // menu checkbox follow the preference and is then switched through the menu handler.
    if (korvSession->isActive() && korvSession->isTrigger()) {
        handleTriggerSessionPropertyChangeFromPrefs(allowed, platform_.strings->localized("sess_is_trigger_ss_feature"),
                                                    platform_.strings->localized("sess_is_trigger_ss_bttn_title"));
    } else if (korvSession->isActive()) {
        if (csMenu_AllowSS) {
            csMenu_AllowSS->setState(checkboxState(pGen_AllowSS));
        }
        enableDisableScreenSaverTimerFromMenu(this);
    }
    // The slider and exceptions button are disabled, and the slider and label dimmed to half
    // opacity, while the screen saver is not allowed.
    if (pGen_SSSlider) {
        pGen_SSSlider->setEnabled(allowed);
        pGen_SSSlider->setAlphaValue(allowed ? 1.0 : 0.5);
    }
    if (pGen_SS_Exc_Button) {
        pGen_SS_Exc_Button->setEnabled(allowed);
    }
    if (pGen_SSSLabel) {
        pGen_SSSLabel->setAlphaValue(allowed ? 1.0 : 0.5);
    }
}

void AppDelegate::updateScreenSaverSliderLabel(platform::Object*) {
    DebugScope scope(*this, "updateScreenSaverSliderLabel");
    if (!pGen_SSSlider || !pGen_SSSLabel) {
        return;
    }
    // Slider position 7, for example, gives (7-2)*15 = 75 minutes, shown as 1 hour and 15 minutes;
    // a position between 2 and 3 gives 0.
    const int64_t minutes = screenSaverSliderMinutes(pGen_SSSlider->doubleValue());
    const platform::StringsTable& strings = *platform_.strings;
    pGen_SSSLabel->setStringValue(platform::format(
        "%i%@ %i%@ %@", {(minutes / 60) % 60, strings.localized("duration_abbrv_hours_h"), minutes % 60,
                         strings.localized("duration_abbrv_minutes_m"), strings.localized("gen_use_of_inactivity")}));
}
