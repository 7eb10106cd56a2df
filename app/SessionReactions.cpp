// The controller's one handler of observed changes: the session record's
// flags, the running applications and the welcome window's checkbox.
// The reaction to the record's "active" flag gives every session start its
// power assertions, sounds, reminders, statistics and idle sampling (while a
// feature needs it), whoever
// started it, and every end releases them.

#include "app/AppDelegate.h"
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

const void* AppDelegate::runningApplicationsObservationContext() { return &kRunningApplicationsContext; }

void AppDelegate::observeValueForKeyPath(std::string_view keyPath, const platform::Object* object,
                                         const platform::Value& change, const void* context) {
    DebugScope scope(*debugConsole_, "observeValueForKeyPath", DebugExit::EndPrefix);
    const bool isRecord = korvSession && object == korvSession.get();

    if (context == runningApplicationsObservationContext()) {
        runningApplicationsChanged(change);
    } else if (isSender(object, welcome().dontShowAgain)) {
        // Stored inverted: a ticked box means the welcome window stays away.
        if (defaults) {
            defaults->setInteger("Show Welcome Window", isNotOff(welcome().dontShowAgain) ? 0 : 1);
            defaults->synchronize();
        }
    } else if (isRecord && keyPath == "timeRemaining") {
        if (korvSession->isActive() && status().statusMenuOpen) {
            status().updateStatusMenu();
        }
    } else if (isRecord && keyPath == "active") {
        sessionStateChanged();
    }
}

void AppDelegate::sessionStateChanged() {
    notifications_->sessionStateChanged();
    status().updateStatusIcon(this);

    const bool active = korvSession->isActive();
    const bool trigger = korvSession->isTrigger();
    if (active) {
        sessionStarted();
    } else if (!trigger) {
        sessionEnded();
    } else {
        platform_.log->write("Session state was unexpected value! ftw.");
    }

    // Whether the running applications and processes are followed depends on
    // the session (an app-based one needs them until its application quits):
    // decided anew at every start and end, not left to whoever decided last.
    setBoolsForAppAndProcessMonitoring();

    // The start reaction may have ended the session (low battery): look again.
    if (korvSession->isActive()) {
        setCrrntSssnVls();
        status().updateCurrentSessionMenu();
        idleWatch_->stop();
        followIdleSampling();
        updateCurrentSessionScreenSaverExceptions(this);
        // Its end (or that it has none) holds from the start, whether or
        // not a title shows and ticks.
        status().updateStatusItemToolTip();
    } else {
        status().updateStatusItemTitle("");
    }

    if (rizorAvude().showInMenu.get()) {
        updateRizorAvudeList(this);
    }
}

void AppDelegate::sessionStarted() {
    screenLock_->sessionStarted();
    status().addCurrentSessionDetails();
    korvSession->setEndedForLowBattery(false);

    const bool singleUse = korvSession->origin() == SessionOriginSingleUse;
    if (singleUse) {
        korvSession->startSinglePowerAssertions(general_->allowDisplaySleep.get());
        // A start below the battery threshold is judged at once.
        if (lowBattery_->watching()) {
            lowBattery_->check();
        }
    } else {
        korvSession->startTriggerPowerAssertions(ct_AllowDispSleep);
    }

    notifications_->sessionStarted();
    if (isTicked(statistics_->enableBox)) {
        startSessionDurationAccumulation();
    }
}

void AppDelegate::sessionEnded() {
    korvSession->endAllPowerAssertions();
    if (status().lowerIconOpacity.get() && status().statusItem && status().statusItem->button()) {
        status().statusItem->button()->setAppearsDisabled(true);
    }

    notifications_->sessionEnded();

    recordFinishedSessionStatistics();

    if (!korvSession->isActive()) {
        status().showCurrentSessionSection(false);
    }
    if (status().statusMenu && status().statusMenu->itemWithTag(StatusMenuItemSessionDetails) &&
        !korvSession->isActive()) {
        status().statusMenu->removeItem(status().statusMenu->itemWithTag(StatusMenuItemSessionDetails).get());
        const auto first = status().statusMenu->itemAtIndex(0);
        if (first && first->tag() == StatusMenuItemTaggedSeparator) {
            status().statusMenu->removeItem(first.get());
        }
    }
}

void AppDelegate::runningApplicationsChanged(const platform::Value& change) {
    if (change.contains("old")) {
        // A quit application without a name leaves the last name as it was.
        if (const auto name = change["old"].at(0).asString()) {
            runningApps_->lastAppToQuit = *name;
        }
    } else {
        runningApps_->lastAppToQuit.clear();
    }
    appQuitOrLaunched();
}
