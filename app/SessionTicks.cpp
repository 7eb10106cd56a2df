// The ticks of a running countdown or until-clock session. A tick comes only
// when the text a person sees changes: every second while the status menu is
// open or the title shows seconds, else when the title's minutes change, and
// always exactly at the end. A title nothing shows (no panel) does not tick. Between ticks the seconds left are worked out
// from the clock whenever something reads them. Ticks keep the phase of the
// session's start, so that each lands on one of its whole seconds.
//
// A countdown keeps time on the monotonic clock: setting the wall clock does
// not move it, and it stands still while the machine sleeps. An until-clock
// session keeps time on the wall clock: its ticks are dated, so the run loop
// plans them again when the wall clock jumps or the machine wakes.
//
// A session has one timer, made as it starts: each tick moves it to the next
// one rather than making another, so a ticking session makes nothing per second.

#include <algorithm>
#include <cmath>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "core/TickTolerance.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TimeUnits.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace {

using platform::kSecondsPerMinute;

// A tick that lands a hair before its second still counts that second.
constexpr double kSecondSlack = 1e-6;
// Each tick moves the timer to the next one it plans; a tick that planned none
// (the session went without ending its timer) is checked again a second later.
constexpr double kUnplannedTickInterval = 1.0;

// The next count below the shown one at which what a person sees changes; 0
// when nothing shown changes before the end. In its last minute the title
// shows the seconds whether asked for or not.
int64_t nextShownCountChange(int64_t shown, bool titleShown, bool everySecond) {
    if (everySecond || (titleShown && shown <= kSecondsPerMinute)) {
        return shown - 1;
    }
    if (titleShown) {
        // The title shows whole minutes: it changes when the count drops below them.
        return shown / kSecondsPerMinute * kSecondsPerMinute - 1;
    }
    return 0;
}

}  // namespace

void SessionControl::startCountdown(int64_t seconds) {
    if (!app_.korvSession) {
        return;
    }
    if (sessionTimer) {
        sessionTimer->invalidate();
    }
    app_.korvSession->setTimeRemaining(seconds);
    sessionTickOrigin = app_.platform().clock->monotonic();
    countdownLength = seconds;
    countingDown = true;
    makeSessionTimer({});
    planSessionTick();
}

void SessionControl::makeSessionTimer(platform::Value clockEnd) {
    if (sessionTimer) {
        sessionTimer->invalidate();
    }
    const bool counting = !clockEnd.asDate();
    sessionTimer = app_.platform().runLoop->scheduleTimer(
        kUnplannedTickInterval, true,
        [this, counting](platform::Timer&) { counting ? checkSessionTime() : checkSessionClock(); },
        std::move(clockEnd), platform::RunLoopModes::Common);
}

int64_t SessionControl::countdownRemaining() const {
    if (!countingDown) {
        return 0;
    }
    const double elapsed = std::floor(sessionClockNow() - sessionTickOrigin + kSecondSlack);
    return countdownLength - static_cast<int64_t>(std::clamp(elapsed, 0.0, 9.0e15));
}

void SessionControl::refreshTimeRemaining() {
    if (!countingDown || !app_.korvSession || !app_.korvSession->isActive()) {
        return;
    }
    // Only the end's own tick brings the count to zero or below.
    const int64_t remaining = countdownRemaining();
    if (remaining > 0 && remaining != app_.korvSession->timeRemaining()) {
        app_.korvSession->setTimeRemaining(remaining);
    }
}

double SessionControl::sessionClockNow() const {
    return countingDown ? app_.platform().clock->monotonic() : app_.platform().clock->now().seconds;
}

std::optional<platform::Date> SessionControl::clockSessionEnd() const {
    if (!app_.korvSession || !app_.korvSession->isClockBased() || !sessionTimer || !sessionTimer->isValid()) {
        return std::nullopt;
    }
    return sessionTimer->userInfo().asDate();
}

void SessionControl::planSessionTick(bool shownFormChanged) {
    const bool counting = countingDown;
    const std::optional<platform::Date> clockEnd = counting ? std::nullopt : clockSessionEnd();
    if (!app_.korvSession || !sessionTimer || !sessionTimer->isValid() || (!counting && !clockEnd)) {
        return;
    }
    refreshTimeRemaining();
    const double now = sessionClockNow();
    const bool titleShown = app_.status().showTime.get() && app_.platform().application->statusBar().isShown();
    const bool everySecond =
        shownFormChanged || app_.status().statusMenuOpen || (titleShown && app_.status().showSeconds.get());
    const double nextSecond = std::floor(now - sessionTickOrigin + kSecondSlack) + 1.0;

    // A countdown started at or below zero ends at its first tick.
    const double end = clockEnd ? clockEnd->seconds
                                : sessionTickOrigin + static_cast<double>(std::max<int64_t>(countdownLength, 1));
    // The session's whole second the next shown change lands on; past the end
    // when nothing shown changes before it.
    double second = end - sessionTickOrigin;
    if (counting) {
        const int64_t next = nextShownCountChange(countdownRemaining(), titleShown, everySecond);
        second = static_cast<double>(countdownLength - std::max<int64_t>(next, 0));
    } else if (titleShown || everySecond) {
        // The clock title shows the whole seconds to the end, cut short: a value
        // shows once the end is less than one more second away.
        const double toEnd = std::trunc(end - now);
        const int64_t shown = toEnd > 0.0 ? static_cast<int64_t>(std::fmin(toEnd, 9.0e15)) : 0;
        const int64_t next = nextShownCountChange(shown, titleShown, everySecond);
        if (next >= 0) {
            second = std::floor(end - sessionTickOrigin - static_cast<double>(next) - 1.0) + 1.0;
        }
    }
    const double change = sessionTickOrigin + std::max(second, nextSecond);
    const bool atEnd = change >= end;
    const double tick = std::max(atEnd ? end : change, now);

    // The end comes on time; a tick before it may wait for others.
    sessionTimer->setTolerance(atEnd ? 0.0 : kSessionTickTolerance);
    if (counting) {
        sessionTimer->setFireTime(tick);
    } else {
        sessionTimer->setFireDate(platform::Date{tick});
    }
}
