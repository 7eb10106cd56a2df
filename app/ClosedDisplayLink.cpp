#include "app/ClosedDisplayLink.h"

#include <string>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "features/FeatureTrace.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/notifications/Notifications.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"

bool ClosedDisplayLink::sessionActive() const { return app_.korvSession && app_.korvSession->isActive(); }

bool ClosedDisplayLink::triggerSession() const { return app_.korvSession && app_.korvSession->isTrigger(); }

bool ClosedDisplayLink::closedDisplayModeOn() const { return app_.korvSession && app_.korvSession->cdmEnabled(); }

void ClosedDisplayLink::switchClosedDisplayMode(bool on) {
    if (app_.korvSession) {
        app_.korvSession->enableCDM(on);
        app_.korvSession->setCdmEnabled(on);
    }
}

bool ClosedDisplayLink::closingTheLidCounts() const {
    return app_.korvValues && app_.korvValues->shouldLockScreenForCDM();
}

void ClosedDisplayLink::lockScreen() { app_.lockScreen(); }

void ClosedDisplayLink::warnAboutClosedDisplaySleep() { app_.warnAboutClosedDisplaySleep(); }

void ClosedDisplayLink::tellTriggerSessionDecides(bool allowsSleep) {
    const auto& strings = *app_.platform().strings;
    app_.status().handleTriggerSessionPropertyChangeFromPrefs(allowsSleep,
                                                              strings.localized("sess_is_trigger_cdm_feature"),
                                                              strings.localized("sess_is_trigger_cdm_bttn_title"));
}

void ClosedDisplayLink::playWarningTone(const platform::Ref<platform::ui::Sound>& tone) {
    app_.notifications().playDebounced(tone);
}

void ClosedDisplayLink::showAllowedInMenu(bool allowed) {
    if (app_.status().csMenu_AllowClsdDispSleep) {
        app_.status().csMenu_AllowClsdDispSleep->setState(allowed ? platform::ui::ControlState::On
                                                         : platform::ui::ControlState::Off);
    }
}

void ClosedDisplayLink::trace(const char* operation, bool entering) {
    app_.featureTracer_->trace(operation, entering);
}

void AppDelegate::manageClosedDisplayMode() { closedDisplay_->manageMode(); }

bool AppDelegate::setupLidStateNotification() {
    debugCalled("setupLidStateNotification");
    return closedDisplay_->subscribeToLid();
}

void AppDelegate::cdmAlert() { closedDisplay_->soundWarning(); }

void AppDelegate::restorePendingSystemSound() { closedDisplay_->restorePendingVolume(); }

void AppDelegate::triggerEnableDisableLidSleep(platform::Object*) {
    closedDisplay_->triggerBoxChanged(triggers().trigger_AllowClosedDisplaySleep &&
                                      triggers().trigger_AllowClosedDisplaySleep->state() != platform::ui::ControlState::Off);
}
