/*
 * Answers the closed-display feature's questions from the controller's parts and passes the
 * controller's closed-display operations on to that feature. ClosedDisplayLink reads session state
 * from korvSession and treats a missing session as inactive, not a trigger session, and with the
 * mode off. It routes lock, warning, tone, menu and trace requests to the matching areas.
 * ClosedDisplayControl's methods each hand off to closedDisplay_, which AppDelegate constructs
 * with closedDisplayLink_, so calls go from control to feature and back through the link.
 */
#include "app/ClosedDisplayLink.h"

#include <string>

#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/DebugTrace.h"
#include "app/ScreenLockControl.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "interface/debug/DebugScope.h"
#include "features/FeatureTrace.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/notifications/Notifications.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"

bool ClosedDisplayLink::sessionActive() const { return app_.korvSession && app_.korvSession->isActive(); }

bool ClosedDisplayLink::triggerSession() const { return app_.korvSession && app_.korvSession->isTrigger(); }

bool ClosedDisplayLink::closedDisplayModeOn() const { return app_.korvSession && app_.korvSession->cdmEnabled(); }

// Calls both enableCDM and setCdmEnabled with the same value. With no session the request is
// dropped without any notice.
void ClosedDisplayLink::switchClosedDisplayMode(bool on) {
    if (app_.korvSession) {
        app_.korvSession->enableCDM(on);
        app_.korvSession->setCdmEnabled(on);
    }
}

// False until setUpController has created korvValues.
bool ClosedDisplayLink::closingTheLidCounts() const {
    return app_.korvValues && app_.korvValues->shouldLockScreenForCDM();
}

void ClosedDisplayLink::lockScreen() { app_.screenLockControl().lockScreen(); }

void ClosedDisplayLink::warnAboutClosedDisplaySleep() { app_.windows().warnAboutClosedDisplaySleep(); }

// The status menu receives the two localized texts together with allowsSleep; the texts are looked
// up again on every call.
void ClosedDisplayLink::tellTriggerSessionDecides(bool allowsSleep) {
    const auto& strings = *app_.platform().strings;
    app_.status().handleTriggerSessionPropertyChangeFromPrefs(allowsSleep,
                                                              strings.localized("sess_is_trigger_cdm_feature"),
                                                              strings.localized("sess_is_trigger_cdm_bttn_title"));
}

void ClosedDisplayLink::playWarningTone(const platform::Ref<platform::ui::Sound>& tone) {
    app_.notifications().playDebounced(tone);
}

// The menu item may not exist yet; then nothing is shown. Otherwise true maps to On and false to
// Off.
void ClosedDisplayLink::showAllowedInMenu(bool allowed) {
    if (app_.status().csMenu_AllowClsdDispSleep) {
        app_.status().csMenu_AllowClsdDispSleep->setState(allowed ? platform::ui::ControlState::On
                                                         : platform::ui::ControlState::Off);
    }
}

// featureTracer_ is dereferenced without a check, so it must be set before any trace arrives.
void ClosedDisplayLink::trace(const char* operation, bool entering) {
    app_.featureTracer_->trace(operation, entering);
}

void ClosedDisplayControl::manageClosedDisplayMode() { app_.closedDisplay_->manageMode(); }

bool ClosedDisplayControl::setupLidStateNotification() {
    app_.trace().debugCalled("setupLidStateNotification");
    return app_.closedDisplay_->subscribeToLid();
}

void ClosedDisplayControl::cdmAlert() { app_.closedDisplay_->soundWarning(); }

void ClosedDisplayControl::restorePendingSystemSound() { app_.closedDisplay_->restorePendingVolume(); }

// The sender is ignored and the checkbox is read directly. A missing checkbox counts as unchecked.
// Any state other than Off, including a mixed state, counts as checked.
void ClosedDisplayControl::triggerEnableDisableLidSleep(platform::Object*) {
    app_.closedDisplay_->triggerBoxChanged(app_.triggers().trigger_AllowClosedDisplaySleep &&
                                           app_.triggers().trigger_AllowClosedDisplaySleep->state() !=
                                               platform::ui::ControlState::Off);
}
