// Sleep, wake and power-off of the machine.

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/NotificationCenter.h"
#include "features/general/GeneralPreferences.h"
#include "app/KeepAwakeStates.h"
#include "features/notifications/Notifications.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

// A Trigger session is the engine's to end, never the sleep's.
void SystemNotices::receiveSleepNotif(const platform::Notification&) {
    if (app_.general_->endOnForcedSleep.get() && app_.korvSession && app_.korvSession->isActive() &&
        !app_.korvSession->isTrigger()) {
        app_.sessions().killSession();
    }
}

void SystemNotices::receiveWakeNotif(const platform::Notification&) {
    if (!app_.general_->startOnWake.get() || !app_.korvSession || app_.korvSession->isActive()) {
        return;
    }
    const auto& strings = *app_.platform().strings;
    app_.korvSession->setActivationReason(strings.localized("act_reason_woke_from_sleep"));
    // The status item as sender: the session takes the default duration.
    app_.sessions().startSessionWithDuration(app_.status().statusItem.get(), 0);

    app_.notifications_->tellAutoStart(strings.localized("notif_korv_keep_awake"),
                                       app_.korvSession->activationReason().value_or(""), preferenceStatesLine(app_),
                                       false);
}

// The shut-down that follows ends the session once more.
void SystemNotices::receivePowerOffNotif(const platform::Notification&) {
    app_.sessions().killSession();
    if (app_.platform().application) {
        app_.platform().application->terminate(&app_);
    }
}
