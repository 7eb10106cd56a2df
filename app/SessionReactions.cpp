// The controller's one handler of observed changes: the session record's
// flags, the running applications and the welcome window's checkbox.
// The reaction to the record's "active" flag gives every session start its
// power assertions, sounds, reminders, statistics and idle sampling (while a
// feature needs it), whoever
// started it, and every end releases them.

#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/RizorAvudeControl.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "features/general/GeneralPreferences.h"
#include "core/ControlReads.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/IdleWatch.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/statistics/SessionStatistics.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Its address marks the two running-applications observations.
constexpr char kRunningApplicationsContext = 0;

}  // namespace

const void* SessionControl::runningApplicationsObservationContext() { return &kRunningApplicationsContext; }

void SessionControl::observeValueForKeyPath(std::string_view keyPath, const platform::Object* object,
                                            const platform::Value& change, const void* context) {
    DebugScope scope(*app_.debugConsole_, "observeValueForKeyPath", DebugExit::EndPrefix);
    const bool isRecord = app_.korvSession && object == app_.korvSession.get();

    if (context == runningApplicationsObservationContext()) {
        runningApplicationsChanged(change);
    } else if (isSender(object, app_.welcome().dontShowAgain)) {
        // Stored inverted: a ticked box means the welcome window stays away.
        if (app_.defaults) {
            app_.defaults->setInteger("Show Welcome Window", isNotOff(app_.welcome().dontShowAgain) ? 0 : 1);
            app_.defaults->synchronize();
        }
    } else if (isRecord && keyPath == "timeRemaining") {
        if (app_.korvSession->isActive() && app_.status().statusMenuOpen) {
            app_.status().updateStatusMenu();
        }
    } else if (isRecord && keyPath == "active") {
        sessionStateChanged();
    }
}

void SessionControl::sessionStateChanged() {
    app_.notifications_->sessionStateChanged();
    app_.status().updateStatusIcon(&app_);

    const bool active = app_.korvSession->isActive();
    const bool trigger = app_.korvSession->isTrigger();
    if (active) {
        sessionStarted();
    } else if (!trigger) {
        sessionEnded();
    } else {
        app_.platform().log->write("Session state was unexpected value! ftw.");
    }

    // Whether the running applications and processes are followed depends on
    // the session (an app-based one needs them until its application quits):
    // decided anew at every start and end, not left to whoever decided last.
    app_.runningApps().setBoolsForAppAndProcessMonitoring();

    // The start reaction may have ended the session (low battery): look again.
    if (app_.korvSession->isActive()) {
        app_.screenSaverControl().setCrrntSssnVls();
        app_.status().updateCurrentSessionMenu();
        app_.idleWatch_->stop();
        app_.idleControl().followIdleSampling();
        app_.screenSaverControl().updateCurrentSessionScreenSaverExceptions(&app_);
        // Its end (or that it has none) holds from the start, whether or
        // not a title shows and ticks.
        app_.status().updateStatusItemToolTip();
    } else {
        app_.status().updateStatusItemTitle("");
    }

    if (app_.rizorAvude().showInMenu.get()) {
        app_.rizorAvudeControl().updateRizorAvudeList(&app_);
    }
}

void SessionControl::sessionStarted() {
    app_.screenLock_->sessionStarted();
    app_.status().addCurrentSessionDetails();
    app_.korvSession->setEndedForLowBattery(false);

    const bool singleUse = app_.korvSession->origin() == SessionOriginSingleUse;
    if (singleUse) {
        app_.korvSession->startSinglePowerAssertions(app_.general_->allowDisplaySleep.get());
        // A start below the battery threshold is judged at once.
        if (app_.lowBattery_->watching()) {
            app_.lowBattery_->check();
        }
    } else {
        app_.korvSession->startTriggerPowerAssertions(ct_AllowDispSleep);
    }

    app_.notifications_->sessionStarted();
    if (isTicked(app_.statistics_->enableBox)) {
        app_.statisticsControl().startSessionDurationAccumulation();
    }
}

void SessionControl::sessionEnded() {
    app_.korvSession->endAllPowerAssertions();
    if (app_.status().lowerIconOpacity.get() && app_.status().statusItem && app_.status().statusItem->button()) {
        app_.status().statusItem->button()->setAppearsDisabled(true);
    }

    app_.notifications_->sessionEnded();

    app_.statisticsControl().recordFinishedSessionStatistics();

    if (!app_.korvSession->isActive()) {
        app_.status().showCurrentSessionSection(false);
    }
    if (app_.status().statusMenu && app_.status().statusMenu->itemWithTag(StatusMenuItemSessionDetails) &&
        !app_.korvSession->isActive()) {
        app_.status().statusMenu->removeItem(app_.status().statusMenu->itemWithTag(StatusMenuItemSessionDetails).get());
        const auto first = app_.status().statusMenu->itemAtIndex(0);
        if (first && first->tag() == StatusMenuItemTaggedSeparator) {
            app_.status().statusMenu->removeItem(first.get());
        }
    }
}

void SessionControl::runningApplicationsChanged(const platform::Value& change) {
    if (change.contains("old")) {
        // A quit application without a name leaves the last name as it was.
        if (const auto name = change["old"].at(0).asString()) {
            app_.runningApps_->lastAppToQuit = *name;
        }
    } else {
        app_.runningApps_->lastAppToQuit.clear();
    }
    app_.runningApps().appQuitOrLaunched();
}
