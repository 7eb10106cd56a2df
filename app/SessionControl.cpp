// Starting a session from a start code, its countdown or clock check (timed
// in app/SessionTicks.cpp), its end, and the single-use display assertion while it runs. The
// power assertions, sounds, statistics and the other effects of a start or an
// end come from the reaction to the session record's "active" flag, which
// every start and end sets.

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "features/general/GeneralPreferences.h"
#include "core/ControlReads.h"
#include "core/SessionDuration.h"
#include "core/SessionStartCode.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/downloads/DownloadSession.h"
#include "features/idle/IdleWatch.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Beyond this, only the time of day of an until-clock duration is used, so the
// calendar is never asked about dates far away.
constexpr int64_t kFarDuration = 400 * kSecondsPerDay;

// The given time of day today, or tomorrow when that moment is not later than now.
platform::Date nextOccurrence(const platform::Calendar& calendar, platform::Date now, int hour, int minute,
                              int second) {
    platform::DateComponents day = calendar.components(now);
    day.hour = hour;
    day.minute = minute;
    day.second = second;
    platform::Date end = calendar.dateFromComponents(day);
    if (end.seconds <= now.seconds) {
        end = calendar.addingDays(end, 1);
    }
    return end;
}

}  // namespace

void SessionControl::startSessionWithDuration(platform::Object* sender, int64_t duration) {
    DebugScope scope(*app_.debugConsole_, "startSessionWithDuration");
    if (!app_.korvSession) {
        return;
    }
    if (isSender(sender, app_.status().statusItem)) {
        duration = app_.general_->defaultSessionDuration();
    }
    if (duration < SessionStartNoCountdown) {
        app_.platform().log->write(
            platform::format("Refused to start a session: %li is not a duration or start code", {duration}));
        return;
    }

    bool countdown = false;
    switch (duration) {
        case SessionStartNoCountdown:
            break;
        case SessionStartAppBased:
            if (app_.status().showTime.get()) {
                app_.status().applyStatusItemAttributedTitle(" \u24B6");  // Ⓐ
            }
            break;
        case SessionStartIndefinite:
            if (app_.status().showTime.get()) {
                app_.status().applyStatusItemAttributedTitle(" \u221E");  // ∞
            }
            break;
        case SessionStartCustomDefault: {
            duration =
                durationOf(app_.defaults ? app_.defaults->integerForKey("Custom Time Default Duration Hours") : 0,
                           app_.defaults ? app_.defaults->integerForKey("Custom Time Default Duration Minutes") : 0,
                           app_.defaults ? app_.defaults->integerForKey("Custom Time Default Duration Seconds") : 0);
            if (duration == 0) {
                duration = 1;
            }
            countdown = true;
            break;
        }
        default:
            if (app_.general_->endsAtTimeOfDay()) {
                // Only the time of day of now + duration counts.
                const int64_t offset = duration > kFarDuration ? duration % kSecondsPerDay : duration;
                const auto& calendar = *app_.platform().calendar;
                const platform::Date now = app_.platform().clock->now();
                const platform::DateComponents at =
                    calendar.components(platform::Date{now.seconds + static_cast<double>(offset)});
                startUntilClockSession(nextOccurrence(calendar, now, at.hour, at.minute, at.second));
                return;
            }
            duration = duration == 0 ? 1 : clampDuration(duration);
            countdown = true;
            break;
    }

    if (countdown) {
        startCountdown(duration);
    }

    // The common start steps, once per start.
    app_.korvSession->endAllPowerAssertions();
    app_.korvSession->setActive(true);
    app_.platform().log->write("Session has started");
    app_.closedDisplayControl().manageClosedDisplayMode();
}

void SessionControl::startUntilClockSession(platform::Date endDate) {
    if (!app_.korvSession) {
        return;
    }
    const char* patternKey = app_.status().use24HourClock.get() ? "24_hr_date_formatter" : "12_hr_date_formatter";
    app_.korvSession->setClockBased(true);
    app_.korvSession->setSessionEndTime(
        app_.platform().calendar->format(endDate, app_.platform().strings->localized(patternKey)));

    // The session's timer carries its end date before the session starts, so
    // that what the start shows (the menu's details, the tooltip) counts to
    // that end. Dated at the end, it fires no earlier, whatever runs during
    // the start.
    sessionTickOrigin = app_.platform().clock->now().seconds;
    makeSessionTimer(platform::Value(endDate));
    sessionTimer->setFireDate(endDate);

    startSessionWithDuration(&app_, SessionStartNoCountdown);
    // The first clock tick writes the title at once and plans the next. The
    // local reference keeps the timer alive should the tick replace it.
    const platform::Ref<platform::Timer> firstTick = sessionTimer;
    firstTick->fire();
}

void SessionControl::startOtherTimedSession(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "startOtherTimedSession");
    const int64_t segment =
        app_.customDuration().typeSelector ? app_.customDuration().typeSelector->selectedSegment() : 0;
    const int64_t hours = app_.customDuration().hours ? app_.customDuration().hours->integerValue() : 0;
    const int64_t minutes = app_.customDuration().minutes ? app_.customDuration().minutes->integerValue() : 0;
    // Hours and minutes that add up to nothing, or an end time the field
    // refused (the person sees the text and the note beside it, not the last
    // time read), start nothing: the press is refused before the running
    // session is touched, and the popover stays for the person to fill in.
    int64_t sum = 0;
    const bool overflows = __builtin_add_overflow(hours, minutes, &sum);
    const auto& endAt = app_.customDuration().timePicker;
    const bool refused = segment == 0 ? (overflows ? hours < 0 : sum <= 0) : endAt && endAt->refusedText();
    if (refused) {
        if (app_.platform().application) {
            app_.platform().application->beep();
        }
        return;
    }
    endSessionForNewOne();
    if (app_.customDuration().popover && app_.customDuration().popover->isShown()) {
        app_.customDuration().popover->performClose();
    }
    if (segment == 0) {
        startSessionWithDuration(&app_, durationOf(hours, minutes, 0));
        return;
    }

    const platform::Date picked =
        app_.customDuration().timePicker ? app_.customDuration().timePicker->dateValue() : app_.platform().clock->now();
    const auto& calendar = *app_.platform().calendar;
    const platform::DateComponents at = calendar.components(picked);
    startUntilClockSession(nextOccurrence(calendar, app_.platform().clock->now(), at.hour, at.minute, at.second));
}

void SessionControl::endSessionForNewOne() {
    if (app_.korvSession && app_.korvSession->isActive()) {
        app_.notifications_->allowEndSessionNotification = false;
        killSession();
        app_.notifications_->allowEndSessionNotification = true;
    }
}

void SessionControl::checkSessionTime() {
    DebugScope scope(*app_.debugConsole_, "checkSessionTime");
    if (!app_.korvSession || !app_.korvSession->isActive()) {
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
        app_.status().updateStatusItemTitle("");
        return;
    }

    const int64_t remaining = countdownRemaining();
    app_.korvSession->setTimeRemaining(remaining);
    if (app_.status().showTime.get()) {
        app_.status().applyStatusItemAttributedTitle(app_.korvSession->returnDurationString(
            remaining, app_.status().showSeconds.get() ? 1 : 0, app_.korvSession->isAppBased(),
            app_.korvSession->isTrigger(), app_.korvSession->isClockBased(), app_.korvSession->isDownload(),
            app_.status().titleFormat.get()));
    } else {
        app_.status().updateStatusItemTitle("");
    }

    // At or below zero: a countdown started below zero ends at its first tick.
    if (remaining <= 0) {
        const auto& strings = *app_.platform().strings;
        app_.notifications_->tellAutoEnd(strings.localized("timed_sess_end_1"), strings.localized("timed_sess_end_2"),
                                         strings.localized("notif_sleep_normal"));
        if (app_.korvSession->isActive()) {
            killSession();
        }
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
        return;
    }
    planSessionTick();
}

void SessionControl::checkSessionClock() {
    DebugScope scope(*app_.debugConsole_, "checkSessionClock");
    const std::optional<platform::Date> end =
        sessionTimer ? sessionTimer->userInfo().asDate() : std::optional<platform::Date>();
    if (!end || !app_.korvSession) {
        // Only the clock check's own timer carries an end date.
        return;
    }
    const bool use24HourClock = app_.status().use24HourClock.get();
    const std::string pattern =
        app_.platform().strings->localized(use24HourClock ? "24_hr_date_formatter_2" : "12_hr_date_formatter_2");

    if (app_.status().showTime.get()) {
        app_.status().applyStatusItemAttributedTitle(app_.korvSession->convertDateToString(
            *end, use24HourClock, app_.status().titleFormat.get(), app_.status().showSeconds.get()));
    } else {
        app_.status().updateStatusItemToolTip();
    }

    if (end->seconds <= app_.platform().clock->now().seconds) {
        app_.platform().log->write("Scheduled session end time has passed, ending session");
        const auto& strings = *app_.platform().strings;
        app_.notifications_->tellAutoEnd(
            strings.localized("until_sess_end_1"),
            platform::format(strings.localized("until_sess_end_2"), {app_.platform().calendar->format(*end, pattern)}),
            strings.localized("notif_sleep_normal"));
        if (app_.korvSession->isActive()) {
            killSession();
        }
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
    }

    if (app_.status().statusMenuOpen) {
        app_.status().updateStatusMenu();
    }
    if (app_.korvSession->isActive() && app_.korvSession->isClockBased()) {
        planSessionTick();
    }
}

void SessionControl::killSession() {
    DebugScope scope(*app_.debugConsole_, "killSession");
    app_.closedDisplay().stopRepeatingTone();
    if (sessionTimer) {
        sessionTimer->invalidate();
    }
    app_.idleWatch_->stop();
    app_.downloadSession().stopPolling();
    countingDown = false;
    app_.triggerControl().checkIfCPUTimerShouldBeRunning();

    if (app_.korvSession) {
        app_.korvSession->setTimeRemaining(0);
        app_.korvSession->setActivationReason(std::nullopt);
        app_.korvSession->setSessionApp(std::nullopt);
        app_.korvSession->setAppBased(false);
        app_.korvSession->setDownload(false);
        app_.korvSession->setSessionEndTime(std::nullopt);
        app_.korvSession->setClockBased(false);
        app_.korvSession->setTrigger(false);
    }

    app_.screenSaver_->sessionAllows = false;
    app_.closedDisplay().menuAllowsSleep.reset();
    ct_AllowDispSleep = false;
    ct_AllowScrnSvr = false;
    ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    trggr_Override_DispSleep = false;
    trggr_Override_ScrnSvr = false;
    app_.lowBattery_->askAgain();

    if (app_.korvSession) {
        app_.korvSession->setActive(false);
    }

    if (app_.notifications_->sessionReminderTimer) {
        app_.notifications_->sessionReminderTimer->invalidate();
    }
    app_.notifications_->enableDisableSessionReminderTimer();
    currentActiveTrigger.reset();
    app_.closedDisplayControl().manageClosedDisplayMode();
    app_.platform().log->write("Session has ended.");
}

void SessionControl::enableDisableDisplaySleep(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "enableDisableDisplaySleep");
    if (!app_.korvSession || !app_.korvSession->isActive()) {
        return;
    }
    const bool allow = app_.general_->allowDisplaySleep.get();
    const bool can = app_.korvSession->returnCanDisplaySleep();

    if (app_.korvSession->origin() == SessionOriginTrigger) {
        // Preference changes do not reach a Trigger session; the user is told so.
        if (allow != can) {
            const auto& strings = *app_.platform().strings;
            app_.status().handleTriggerSessionPropertyChangeFromPrefs(
                allow, strings.localized("sess_is_trigger_ds_feature"),
                strings.localized("sess_is_trigger_ds_bttn_title"));
        }
        return;
    }

    if (allow && can) {
        app_.platform().log->write("Display is already allowed to sleep. Not sure what happened here.");
    } else if (!allow && !can) {
        app_.platform().log->write("Display is already NOT allowed to sleep. Not sure what happened here.");
    } else if (!allow) {
        app_.platform().log->write(
            "Display should NOT be allowed to sleep, but currently there is NO assertion to keep it awake.");
        app_.korvSession->startSingleDisplayPA();
    } else {
        app_.platform().log->write(
            "Display should be allowed to sleep, but currently an assertion is keeping it awake.");
        app_.korvSession->endSingleDisplayPA();
    }
    if (app_.status().csMenu_AllowDispSleep) {
        app_.status().csMenu_AllowDispSleep->setState(app_.korvSession->returnCanDisplaySleep()
                                                          ? platform::ui::ControlState::On
                                                          : platform::ui::ControlState::Off);
    }
}
