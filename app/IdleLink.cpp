// The controller's side of the idle sampling and the cursor mover, and the
// operations the session, the quick preferences, the bench and the tests call
// by name.

#include "app/IdleLink.h"

#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/ScreenLockControl.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvValues.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"
#include "app/WhileAlive.h"
#include "core/ControlReads.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverDelay.h"

// A missing session counts as inactive.
bool IdleLink::sessionActive() const { return app_.korvSession && app_.korvSession->isActive(); }

// Gathers the parts that use idle time: the lock after inactivity and the cursor mover. It adds
// whether the session is a trigger and the menu's screen-saver box, where any state but Off
// counts. It ends with the session's two screen-saver overrides.
IdleConsumers IdleLink::consumers() const {
    return IdleConsumers{app_.screenLock().afterInactivity.get(),
                         app_.cursorMover().moves.get(),
                         app_.korvSession && app_.korvSession->isTrigger(),
                         isNotOff(app_.status().csMenu_AllowSS),
                         app_.sessions().ct_AllowScrnSvr,
                         app_.sessions().trggr_Override_ScrnSvr};
}

// Each enabled consumer adds one pair of seconds, so with all of them off the list is empty.
std::vector<IdleThreshold> IdleLink::thresholds() const {
    std::vector<IdleThreshold> due;
    const ScreenLock& lock = app_.screenLock();
    if (lock.afterInactivity.get()) {
        const auto delay = static_cast<double>(lock.inactivityDelay.get());
        // With the lock's mouse option on, the delay fills both values, so 300 gives {300, 300};
        // otherwise the second value is 0.
        due.push_back({delay, lock.usesMouse.get() ? delay : 0.0});
    }
    const CursorMover& mover = app_.cursorMover();
    if (mover.moves.get()) {
        // The mover gives its start delay and then its repeat interval, so a delay of 60 and
        // interval of 30 give {60, 30}.
        due.push_back({static_cast<double>(mover.startDelay.get()), static_cast<double>(mover.interval.get())});
    }
    if (screenSaverAllowed()) {
        // The screen saver's delay step is turned into seconds and used for both values.
        const auto delay = static_cast<double>(screenSaverDelaySeconds(app_.screenSaver().sessionDelayStep()));
        due.push_back({delay, delay});
    }
    return due;
}

// The value source's optional reading is passed on unchanged.
std::optional<double> IdleLink::readIdleSeconds() const { return app_.korvValues->idleSeconds(); }

double IdleLink::readSecondsSinceInput() const { return app_.korvValues->secondsSinceLastInput(); }

void IdleLink::checkLock() { app_.screenLockControl().checkIfScreenShouldLockForIdle(); }

bool IdleLink::checkCursor() {
    // Uses the idle watch's last sample rather than a fresh read, and returns what the mover
    // reports.
    return app_.cursorMover().moveIfDue(app_.idleWatch().idleSeconds(), app_.idleWatch().secondsSinceInput());
}

bool IdleLink::screenSaverAllowed() const { return app_.screenSaverControl().scrnSvrAllwdFrCrrntSssn(); }

void IdleLink::checkScreenSaver() { app_.screenSaverControl().checkIfScreenSaverShouldActivate(); }

bool IdleLink::screenSaverRunning() const { return app_.screenSaver().running; }

const KorvValues& IdleLink::values() const { return *app_.korvValues; }

void IdleLink::showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                         std::function<void(int64_t response)> reply) {
    showPreferencesSheet(app_, alert, std::move(reply));
}

void IdleLink::endSheet() { app_.windows().endAnySheet(&app_); }

void IdleControl::followIdleSampling() { app_.idleWatch_->follow(); }

void IdleControl::updateSysIdleTime() { app_.idleWatch_->sample(); }

// The flag is false only when the controller itself is the sender.
void IdleControl::updateMouseMoveUI(platform::Object* sender) { app_.cursorMover_->showOptions(sender != &app_); }
