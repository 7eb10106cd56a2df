// The session reminder: while a session runs, a notification every few
// minutes. The chain is one one-shot timer re-armed from its own tick; since
// the timer still counts as valid while its tick runs, the re-arming waits a
// second and comes back, so a reminder follows about a second after each tick.
// A session started by hand is reminded of at its start; a Trigger session
// only at the ticks.

#include <string>
#include <vector>

#include "features/notifications/NotificationRule.h"
#include "features/notifications/Notifications.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/UserNotificationCenter.h"

namespace {
constexpr double kRetryDelay = 1.0;
constexpr double kRemoveDelay = 59.0;
}  // namespace

// The reminder of a timer whose user info is its interval in seconds.
void Notifications::deliverReminder(const platform::Timer& timer) {
    const int64_t minutes = timer.userInfo().asInteger().value_or(0) / 60;
    // The wording follows the minutes the timer really waits.
    const auto& strings = *platform_.strings;
    const std::string next = platform::format(
        strings.localized(minutes < 2 ? "notif_next_reminder_singular_int" : "notif_next_reminder_plural_int"),
        {minutes});
    deliverNotification(strings.localized("notif_korv_keep_awake"), next, "", controls.startSound.get(), false);
    // Kept so that the removal after a tick takes the reminders and leaves
    // every other notification (a session's end, a trigger's start) alone.
    if (const auto& center = platform_.userNotifications; center && !center->deliveredNotifications().empty()) {
        deliveredReminderIds.push_back(center->deliveredNotifications().back().identifier);
    }
}

void Notifications::sessionStateChanged() {
    // A start clears what earlier sessions left on screen before its own
    // reminder comes, which stays.
    if (session_.sessionActive() && removeDelivered.get() && platform_.userNotifications) {
        platform_.userNotifications->removeAllDeliveredNotifications();
        deliveredReminderIds.clear();
    }
    enableDisableSessionReminderTimer();
}

void Notifications::enableDisableSessionReminderTimer() {
    FeatureTrace trace(tracer_, "enableDisableSessionReminderTimer");
    if (!sendReminders.get()) {
        if (sessionReminderTimer) {
            sessionReminderTimer->invalidate();
        }
        return;
    }
    if (!sessionReminderTimer || !sessionReminderTimer->isValid()) {
        deliverSessionReminder1();
    }
}

void Notifications::deliverSessionReminder1() {
    FeatureTrace trace(tracer_, "deliverSessionReminder1");
    const bool timerValid = sessionReminderTimer && sessionReminderTimer->isValid();
    if (sendReminders.get() && !timerValid && session_.sessionActive()) {
        const int64_t interval = reminderIntervalSeconds(reminderInterval.get());
        if (sessionReminderTimer) {
            sessionReminderTimer->invalidate();
        }
        sessionReminderTimer = platform_.runLoop->scheduleTimer(
            static_cast<double>(interval), false, whileAlive([this] { deliverSessionReminder2(); }),
            platform::Value(interval), platform::RunLoopModes::Common);
        if (!session_.triggerSession()) {
            deliverReminder(*sessionReminderTimer);
        }
        return;
    }
    if (session_.sessionActive() && sendReminders.get()) {
        // In every mode, as the reminder timer: an alert or a menu open at
        // the tick must not hold the reminder back.
        platform_.runLoop->performAfterDelay(kRetryDelay, whileAlive([this] { deliverSessionReminder1(); }),
                                             platform::RunLoopModes::Common);
        return;
    }
    if (sessionReminderTimer) {
        sessionReminderTimer->invalidate();
    }
}

void Notifications::deliverSessionReminder2() {
    FeatureTrace trace(tracer_, "deliverSessionReminder2");
    if (!session_.sessionActive()) {
        deliverSessionReminder1();
        return;
    }
    if (session_.triggerSession() && sessionReminderTimer) {
        deliverReminder(*sessionReminderTimer);
    }
    deliverSessionReminder1();
    if (removeDelivered.get()) {
        platform_.runLoop->performAfterDelay(kRemoveDelay, whileAlive([this] { removeSessionReminderNotifcation(); }));
    }
}

void Notifications::removeSessionReminderNotifcation() {
    FeatureTrace trace(tracer_, "removeSessionReminderNotifcation");
    const std::vector<std::string> reminders = std::move(deliveredReminderIds);
    deliveredReminderIds.clear();
    if (platform_.userNotifications) {
        for (const auto& identifier : reminders) {
            platform_.userNotifications->removeDeliveredNotification(identifier);
        }
    }
}
