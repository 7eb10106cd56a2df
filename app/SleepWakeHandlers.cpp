// Sleep, wake and power-off of the machine.

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "app/KeepAwakeStates.h"
#include "features/notifications/Notifications.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

// A Trigger session is the engine's to end, never the sleep's.
void AppDelegate::receiveSleepNotif(const platform::Notification&) {
    if (general_->endOnForcedSleep.get() && korvSession && korvSession->isActive() && !korvSession->isTrigger()) {
        killSession();
    }
}

void AppDelegate::receiveWakeNotif(const platform::Notification&) {
    if (!general_->startOnWake.get() || !korvSession || korvSession->isActive()) {
        return;
    }
    const auto& strings = *platform_.strings;
    korvSession->setActivationReason(strings.localized("act_reason_woke_from_sleep"));
    // The status item as sender: the session takes the default duration.
    startSessionWithDuration(status().statusItem.get(), 0);

    notifications_->tellAutoStart(strings.localized("notif_korv_keep_awake"),
                                  korvSession->activationReason().value_or(""), preferenceStatesLine(*this), false);
}

// The shut-down that follows ends the session once more.
void AppDelegate::receivePowerOffNotif(const platform::Notification&) {
    killSession();
    if (platform_.application) {
        platform_.application->terminate(this);
    }
}
