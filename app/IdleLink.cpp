// The controller's side of the idle sampling and the cursor mover, and the
// operations the session, the quick preferences, the bench and the tests call
// by name.

#include "app/IdleLink.h"

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/WhileAlive.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"

bool IdleLink::sessionActive() const { return app_.korvSession && app_.korvSession->isActive(); }

IdleConsumers IdleLink::consumers() const {
    return IdleConsumers{app_.screenLock().afterInactivity.get(),
                         app_.cursorMover().moves.get(),
                         app_.korvSession && app_.korvSession->isTrigger(),
                         isNotOff(app_.status().csMenu_AllowSS),
                         app_.ct_AllowScrnSvr,
                         app_.trggr_Override_ScrnSvr};
}

int64_t IdleLink::readIdleSeconds() const { return app_.korvValues->SystemIdleTime(); }

uint64_t IdleLink::readSecondsSinceInput() const {
    return static_cast<uint64_t>(static_cast<int64_t>(app_.korvValues->secsSinceLastHIDEvent()));
}

void IdleLink::checkLock() { app_.checkIfScreenShouldLockForIdle(); }

void IdleLink::checkCursor() { app_.checkIfMouseShouldMove(); }

bool IdleLink::screenSaverAllowed() const { return app_.scrnSvrAllwdFrCrrntSssn(); }

void IdleLink::checkScreenSaver() { app_.checkIfScreenSaverShouldActivate(); }

bool IdleLink::screenSaverRunning() const { return app_.screenSaver().running; }

const KorvValues& IdleLink::values() const { return *app_.korvValues; }

void IdleLink::showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                         std::function<void(int64_t response)> reply) {
    showPreferencesSheet(app_, alert, std::move(reply));
}

void IdleLink::endSheet() { app_.endAnySheet(&app_); }

void AppDelegate::followIdleSampling() { idleWatch_->follow(); }

void AppDelegate::updateSysIdleTime() { idleWatch_->sample(); }

void AppDelegate::checkIfMouseShouldMove() {
    cursorMover_->moveIfDue(idleWatch_->idleSeconds(), idleWatch_->secondsSinceInput());
}

void AppDelegate::updateMouseMoveUI(platform::Object* sender) { cursorMover_->showOptions(sender != this); }
