// The session reminder: while a session runs, a notification every few
// minutes. The chain is one one-shot timer re-armed from its own tick; since
// the timer still counts as valid while its tick runs, the re-arming waits a
// second and comes back, so a reminder follows about a second after each tick.
// A session started by hand is reminded of at its start; a Trigger session
// only at the ticks.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/WhileAlive.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/UserNotificationCenter.h"

namespace {
constexpr int64_t kDefaultIntervalMinutes = 60;
constexpr double kRetryDelay = 1.0;
constexpr double kRemoveDelay = 59.0;

// The reminder of a timer whose user info is its interval in seconds.
void deliverReminder(AppDelegate& app, const platform::Timer& timer) {
    const int64_t minutes = timer.userInfo().asInteger().value_or(0) / 60;
    // The wording follows the minutes the timer really waits.
    const auto& strings = *app.platform().strings;
    const std::string next = platform::format(
        strings.localized(minutes < 2 ? "notif_next_reminder_singular_int" : "notif_next_reminder_plural_int"),
        {minutes});
    app.deliverNotification(&app, strings.localized("notif_korv_keep_awake"), next, "", app.pNotif_SoundFileStart.get(),
                            false);
    // Kept so that the removal after a tick takes the reminders and leaves
    // every other notification (a session's end, a trigger's start) alone.
    if (const auto& center = app.platform().userNotifications; center && !center->deliveredNotifications().empty()) {
        app.deliveredReminderIds.push_back(center->deliveredNotifications().back().identifier);
    }
}

bool sessionIsActive(const AppDelegate& app) { return app.korvSession && app.korvSession->isActive(); }
}  // namespace

void AppDelegate::enableDisableSessionReminderTimer(platform::Object*) {
    DebugScope scope(*this, "enableDisableSessionReminderTimer");
    if (!isTicked(pNotif_SendSessRemdr)) {
        if (sessionReminderTimer) {
            sessionReminderTimer->invalidate();
        }
        return;
    }
    if (!sessionReminderTimer || !sessionReminderTimer->isValid()) {
        deliverSessionReminder1();
    }
}

void AppDelegate::deliverSessionReminder1() {
    DebugScope scope(*this, "deliverSessionReminder1");
    const bool timerValid = sessionReminderTimer && sessionReminderTimer->isValid();
    if (isTicked(pNotif_SendSessRemdr) && !timerValid && sessionIsActive(*this)) {
        int64_t minutes = pNotif_SessRemdrInt ? pNotif_SessRemdrInt->integerValue() : 0;
        if (minutes <= 0) {
            minutes = kDefaultIntervalMinutes;
        }
        minutes = std::min(minutes, std::numeric_limits<int64_t>::max() / 60);
        const int64_t interval = minutes * 60;
        if (sessionReminderTimer) {
            sessionReminderTimer->invalidate();
        }
        sessionReminderTimer = platform_.runLoop->scheduleTimer(
            static_cast<double>(interval), false, [this](platform::Timer&) { deliverSessionReminder2(); },
            platform::Value(interval), platform::RunLoopModes::Common);
        if (!korvSession->isTrigger()) {
            deliverReminder(*this, *sessionReminderTimer);
        }
        return;
    }
    if (sessionIsActive(*this) && isNotOff(pNotif_SendSessRemdr)) {
        // In every mode, as the reminder timer: an alert or a menu open at
        // the tick must not hold the reminder back.
        platform_.runLoop->performAfterDelay(kRetryDelay,
                                             whileAlive(*this, [](AppDelegate& app) { app.deliverSessionReminder1(); }),
                                             platform::RunLoopModes::Common);
        return;
    }
    if (sessionReminderTimer) {
        sessionReminderTimer->invalidate();
    }
}

void AppDelegate::deliverSessionReminder2() {
    DebugScope scope(*this, "deliverSessionReminder2");
    if (!sessionIsActive(*this)) {
        deliverSessionReminder1();
        return;
    }
    if (korvSession->isTrigger() && sessionReminderTimer) {
        deliverReminder(*this, *sessionReminderTimer);
    }
    deliverSessionReminder1();
    if (isTicked(pNotif_RemoveNotifs)) {
        platform_.runLoop->performAfterDelay(
            kRemoveDelay, whileAlive(*this, [](AppDelegate& app) { app.removeSessionReminderNotifcation(); }));
    }
}

void AppDelegate::removeSessionReminderNotifcation() {
    DebugScope scope(*this, "removeSessionReminderNotifcation");
    const std::vector<std::string> reminders = std::move(deliveredReminderIds);
    deliveredReminderIds.clear();
    if (platform_.userNotifications) {
        for (const auto& identifier : reminders) {
            platform_.userNotifications->removeDeliveredNotification(identifier);
        }
    }
}
