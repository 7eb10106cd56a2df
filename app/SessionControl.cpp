// Starting a session from a start code, its countdown or clock check (timed
// in app/SessionTicks.cpp), its end, and the single-use display assertion while it runs. The
// power assertions, sounds, statistics and the other effects of a start or an
// end come from the reaction to the session record's "active" flag, which
// every start and end sets.

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppDelegate.h"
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

void AppDelegate::startSessionWithDuration(platform::Object* sender, int64_t duration) {
    DebugScope scope(*debugConsole_, "startSessionWithDuration");
    if (!korvSession) {
        return;
    }
    if (isSender(sender, status().statusItem)) {
        duration = general_->defaultSessionDuration();
    }
    if (duration < SessionStartNoCountdown) {
        platform_.log->write(
            platform::format("Refused to start a session: %li is not a duration or start code", {duration}));
        return;
    }

    bool countdown = false;
    switch (duration) {
        case SessionStartNoCountdown:
            break;
        case SessionStartAppBased:
            if (status().showTime.get()) {
                status().applyStatusItemAttributedTitle(" \u24B6");  // Ⓐ
            }
            break;
        case SessionStartIndefinite:
            if (status().showTime.get()) {
                status().applyStatusItemAttributedTitle(" \u221E");  // ∞
            }
            break;
        case SessionStartCustomDefault: {
            duration = durationOf(defaults ? defaults->integerForKey("Custom Time Default Duration Hours") : 0,
                                  defaults ? defaults->integerForKey("Custom Time Default Duration Minutes") : 0,
                                  defaults ? defaults->integerForKey("Custom Time Default Duration Seconds") : 0);
            if (duration == 0) {
                duration = 1;
            }
            countdown = true;
            break;
        }
        default:
            if (general_->endsAtTimeOfDay()) {
                // Only the time of day of now + duration counts.
                const int64_t offset = duration > kFarDuration ? duration % kSecondsPerDay : duration;
                const auto& calendar = *platform_.calendar;
                const platform::Date now = platform_.clock->now();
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
    korvSession->endAllPowerAssertions();
    korvSession->setActive(true);
    platform_.log->write("Session has started");
    manageClosedDisplayMode();
}

void AppDelegate::startUntilClockSession(platform::Date endDate) {
    if (!korvSession) {
        return;
    }
    const char* patternKey = status().use24HourClock.get() ? "24_hr_date_formatter" : "12_hr_date_formatter";
    korvSession->setClockBased(true);
    korvSession->setSessionEndTime(platform_.calendar->format(endDate, platform_.strings->localized(patternKey)));

    // The session's timer carries its end date before the session starts, so
    // that what the start shows (the menu's details, the tooltip) counts to
    // that end. Dated at the end, it fires no earlier, whatever runs during
    // the start.
    sessionTickOrigin = platform_.clock->now().seconds;
    makeSessionTimer(platform::Value(endDate));
    sessionTimer->setFireDate(endDate);

    startSessionWithDuration(this, SessionStartNoCountdown);
    // The first clock tick writes the title at once and plans the next. The
    // local reference keeps the timer alive should the tick replace it.
    const platform::Ref<platform::Timer> firstTick = sessionTimer;
    firstTick->fire();
}

void AppDelegate::startOtherTimedSession(platform::Object*) {
    DebugScope scope(*debugConsole_, "startOtherTimedSession");
    const int64_t segment = customDuration().typeSelector ? customDuration().typeSelector->selectedSegment() : 0;
    const int64_t hours = customDuration().hours ? customDuration().hours->integerValue() : 0;
    const int64_t minutes = customDuration().minutes ? customDuration().minutes->integerValue() : 0;
    if (segment == 0) {
        // Hours and minutes that add up to nothing start nothing: the press
        // is refused before the running session is touched, and the popover
        // stays for the person to fill in.
        int64_t sum = 0;
        const bool overflows = __builtin_add_overflow(hours, minutes, &sum);
        if (overflows ? hours < 0 : sum <= 0) {
            if (platform_.application) {
                platform_.application->beep();
            }
            return;
        }
    }
    endSessionForNewOne();
    if (customDuration().popover && customDuration().popover->isShown()) {
        customDuration().popover->performClose();
    }
    if (segment == 0) {
        startSessionWithDuration(this, durationOf(hours, minutes, 0));
        return;
    }

    const platform::Date picked = customDuration().timePicker ? customDuration().timePicker->dateValue() : platform_.clock->now();
    const auto& calendar = *platform_.calendar;
    const platform::DateComponents at = calendar.components(picked);
    startUntilClockSession(nextOccurrence(calendar, platform_.clock->now(), at.hour, at.minute, at.second));
}

void AppDelegate::endSessionForNewOne() {
    if (korvSession && korvSession->isActive()) {
        notifications_->allowEndSessionNotification = false;
        killSession();
        notifications_->allowEndSessionNotification = true;
    }
}

void AppDelegate::checkSessionTime() {
    DebugScope scope(*debugConsole_, "checkSessionTime");
    if (!korvSession || !korvSession->isActive()) {
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
        status().updateStatusItemTitle("");
        return;
    }

    const int64_t remaining = countdownRemaining();
    korvSession->setTimeRemaining(remaining);
    if (status().showTime.get()) {
        status().applyStatusItemAttributedTitle(korvSession->returnDurationString(
            remaining, status().showSeconds.get() ? 1 : 0, korvSession->isAppBased(),
            korvSession->isTrigger(), korvSession->isClockBased(), korvSession->isDownload(),
            status().titleFormat.get()));
    } else {
        status().updateStatusItemTitle("");
    }

    // At or below zero: a countdown started below zero ends at its first tick.
    if (remaining <= 0) {
        const auto& strings = *platform_.strings;
        notifications_->tellAutoEnd(strings.localized("timed_sess_end_1"), strings.localized("timed_sess_end_2"),
                                    strings.localized("notif_sleep_normal"));
        if (korvSession->isActive()) {
            killSession();
        }
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
        return;
    }
    planSessionTick();
}

void AppDelegate::checkSessionClock() {
    DebugScope scope(*debugConsole_, "checkSessionClock");
    const std::optional<platform::Date> end =
        sessionTimer ? sessionTimer->userInfo().asDate() : std::optional<platform::Date>();
    if (!end || !korvSession) {
        // Only the clock check's own timer carries an end date.
        return;
    }
    const bool use24HourClock = status().use24HourClock.get();
    const std::string pattern =
        platform_.strings->localized(use24HourClock ? "24_hr_date_formatter_2" : "12_hr_date_formatter_2");

    if (status().showTime.get()) {
        status().applyStatusItemAttributedTitle(
            korvSession->convertDateToString(*end, use24HourClock, status().titleFormat.get(),
                                             status().showSeconds.get()));
    } else {
        status().updateStatusItemToolTip();
    }

    if (end->seconds <= platform_.clock->now().seconds) {
        platform_.log->write("Scheduled session end time has passed, ending session");
        const auto& strings = *platform_.strings;
        notifications_->tellAutoEnd(
            strings.localized("until_sess_end_1"),
            platform::format(strings.localized("until_sess_end_2"), {platform_.calendar->format(*end, pattern)}),
            strings.localized("notif_sleep_normal"));
        if (korvSession->isActive()) {
            killSession();
        }
        if (sessionTimer) {
            sessionTimer->invalidate();
        }
    }

    if (status().statusMenuOpen) {
        status().updateStatusMenu();
    }
    if (korvSession->isActive() && korvSession->isClockBased()) {
        planSessionTick();
    }
}

void AppDelegate::killSession() {
    DebugScope scope(*debugConsole_, "killSession");
    closedDisplay().stopRepeatingTone();
    if (sessionTimer) {
        sessionTimer->invalidate();
    }
    idleWatch_->stop();
    downloadSession().stopPolling();
    countingDown = false;
    checkIfCPUTimerShouldBeRunning();

    if (korvSession) {
        korvSession->setTimeRemaining(0);
        korvSession->setActivationReason(std::nullopt);
        korvSession->setSessionApp(std::nullopt);
        korvSession->setAppBased(false);
        korvSession->setDownload(false);
        korvSession->setSessionEndTime(std::nullopt);
        korvSession->setClockBased(false);
        korvSession->setTrigger(false);
    }

    screenSaver_->sessionAllows = false;
    closedDisplay().menuAllowsSleep.reset();
    ct_AllowDispSleep = false;
    ct_AllowScrnSvr = false;
    ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    trggr_Override_DispSleep = false;
    trggr_Override_ScrnSvr = false;
    lowBattery_->askAgain();

    if (korvSession) {
        korvSession->setActive(false);
    }

    if (notifications_->sessionReminderTimer) {
        notifications_->sessionReminderTimer->invalidate();
    }
    notifications_->enableDisableSessionReminderTimer();
    currentActiveTrigger.reset();
    manageClosedDisplayMode();
    platform_.log->write("Session has ended.");
}

void AppDelegate::enableDisableDisplaySleep(platform::Object*) {
    DebugScope scope(*debugConsole_, "enableDisableDisplaySleep");
    if (!korvSession || !korvSession->isActive()) {
        return;
    }
    const bool allow = general_->allowDisplaySleep.get();
    const bool can = korvSession->returnCanDisplaySleep();

    if (korvSession->origin() == SessionOriginTrigger) {
        // Preference changes do not reach a Trigger session; the user is told so.
        if (allow != can) {
            const auto& strings = *platform_.strings;
            status().handleTriggerSessionPropertyChangeFromPrefs(allow, strings.localized("sess_is_trigger_ds_feature"),
                                                        strings.localized("sess_is_trigger_ds_bttn_title"));
        }
        return;
    }

    if (allow && can) {
        platform_.log->write("Display is already allowed to sleep. Not sure what happened here.");
    } else if (!allow && !can) {
        platform_.log->write("Display is already NOT allowed to sleep. Not sure what happened here.");
    } else if (!allow) {
        platform_.log->write(
            "Display should NOT be allowed to sleep, but currently there is NO assertion to keep it awake.");
        korvSession->startSingleDisplayPA();
    } else {
        platform_.log->write("Display should be allowed to sleep, but currently an assertion is keeping it awake.");
        korvSession->endSingleDisplayPA();
    }
    if (status().csMenu_AllowDispSleep) {
        status().csMenu_AllowDispSleep->setState(korvSession->returnCanDisplaySleep() ? platform::ui::ControlState::On
                                                                             : platform::ui::ControlState::Off);
    }
}
