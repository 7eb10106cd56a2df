#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "app/StatisticsArithmetic.h"
#include "app/TickTolerance.h"
#include "app/PreferenceKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Whole seconds from one date to a later one; 0 when it is not later.
int64_t wholeSecondsSince(platform::Date from, platform::Date now) {
    const double seconds = now - from;
    if (!(seconds > 0.0)) {
        return 0;
    }
    return seconds >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(std::floor(seconds));
}

}  // namespace

void AppDelegate::startSessionDurationAccumulation() {
    if (!defaults) {
        return;
    }
    const int64_t total = defaults->integerForKey(PrefKey::TotalSessionRunTime);
    if (sessionAccumulator) {
        sessionAccumulator->invalidate();
    }
    sessionCountedFrom = platform_.clock->now();
    sessionAccumulator = platform_.runLoop->scheduleTimer(
        1.0, true, [this](platform::Timer&) { monitorSessionRunTime(); }, platform::Value(total),
        platform::RunLoopMode::Default);
    sessionAccumulator->setTolerance(kSessionTickTolerance);
    // Counted from its first second: a session of 2.5 s records 3.
    sessionAccumulator->fire();
    alignWithSessionTicks(sessionAccumulator);
}

void AppDelegate::monitorSessionRunTime() {
    DebugScope scope(*this, "monitorSessionRunTime");
    if (!korvSession || !korvSession->isActive()) {
        if (sessionAccumulator) {
            sessionAccumulator->invalidate();
        }
        sessionAccumulation = 0;
        return;
    }
    ++sessionAccumulation;
    // A tick counts its own second; one that came late counts those it missed.
    sessionAccumulation = std::max(sessionAccumulation, wholeSecondsSince(sessionCountedFrom, platform_.clock->now()) + 1);
    if (sessionAccumulator && sessionAccumulator->isValid()) {
        // The count and the average change only when a session is recorded.
        updateTotalRunTimeLabels(addedToTotal(sessionAccumulator->userInfo().integerOr(0), sessionAccumulation));
    }
}

void AppDelegate::recordFinishedSessionStatistics() {
    if (!defaults) {
        return;
    }
    if (sessionAccumulator && sessionAccumulator->isValid()) {
        // The seconds since the last tick that did not come (an alert or a
        // menu was open when the session ended).
        sessionAccumulation = std::max(sessionAccumulation, wholeSecondsSince(sessionCountedFrom, platform_.clock->now()));
        platform::Value::Array durations =
            defaults->arrayForKey(PrefKey::SessionDurations).value_or(platform::Value::Array{});
        platform_.log->write(platform::format("Session ended. Duration was %li", {sessionAccumulation}));
        durations.push_back(platform::Value(sessionAccumulation));
        defaults->setObject(PrefKey::SessionDurations, platform::Value::array(std::move(durations)));
        bool saturated = false;
        defaults->setInteger(PrefKey::TotalSessionRunTime,
                             addedToTotal(defaults->integerForKey(PrefKey::TotalSessionRunTime), sessionAccumulation,
                                          &saturated));
        if (saturated) {
            platform_.log->writeOnce("statistics.total",
                                     "Total Session Run Time reached the largest number it can hold; it stays there");
        }
        sessionAccumulator->invalidate();
        defaults->synchronize();
    }
    sessionAccumulation = 0;
    updateAboutHowLong(defaults->integerForKey(PrefKey::TotalSessionRunTime));
}

void AppDelegate::resetStatistics(platform::Object*) {
    if (!defaults) {
        return;
    }
    defaults->setObject(PrefKey::SessionDurations, platform::Value::array({platform::Value(int64_t{0})}));
    defaults->setInteger(PrefKey::TotalSessionRunTime, 0);
    sessionAccumulation = 0;
    // A running session counts on from the reset total, not from the total
    // its timer started with. Its current second is already counted, so the
    // new timer does not tick at once, and the count starts with its tick.
    sessionCountedFrom = platform_.clock->now() + 1.0;
    if (sessionAccumulator && sessionAccumulator->isValid()) {
        sessionAccumulator->invalidate();
        sessionAccumulator = platform_.runLoop->scheduleTimer(
            1.0, true, [this](platform::Timer&) { monitorSessionRunTime(); }, platform::Value(int64_t{0}),
            platform::RunLoopMode::Default);
    }
    updateAboutHowLong(0);
}

void AppDelegate::enableDisableStatistics(platform::Object*) {
    if (!pStat_EnableCollection) {
        return;
    }
    if (pStat_EnableCollection->state() == platform::ui::ControlState::Off) {
        if (sessionAccumulator) {
            sessionAccumulator->invalidate();
        }
        return;
    }
    if (korvSession && korvSession->isActive()) {
        startSessionDurationAccumulation();
    }
}

void AppDelegate::updateTotalRunTimeLabels(int64_t totalSeconds) {
    if (!korvValues) {
        return;
    }
    const auto figures = KorvValues::durationUnitFigures(totalSeconds);
    for (size_t unit = 0; unit < figures.size(); ++unit) {
        if (figures[unit] != howLongFigures[unit]) {
            howLongTexts[unit] = korvValues->durationUnitText(unit, figures[unit]);
            howLongFigures[unit] = figures[unit];
        }
    }
    const platform::StringsTable& strings = *platform_.strings;
    const std::initializer_list<platform::FormatArg> totalArgs = {howLongTexts[0], howLongTexts[1], howLongTexts[2],
                                                                  howLongTexts[3]};
    if (aboutHowLong) {
        aboutHowLong->setStringValue(platform::format(
            strings.localized("pref_stat_lbl_how_long_title") + strings.localized("pref_stat_lbl_how_long_about"),
            totalArgs));
    }
    if (aboutHowLongPrefs) {
        aboutHowLongPrefs->setStringValue(platform::format(strings.localized("pref_stat_lbl_how_long_prefs"), totalArgs));
    }
}

bool AppDelegate::updateAboutHowLong(int64_t totalSeconds) {
    if (!korvValues || !defaults) {
        return false;
    }
    updateTotalRunTimeLabels(totalSeconds);

    const auto durations = recordedDurations(defaults->object(PrefKey::SessionDurations));
    if (!durations) {
        return false;
    }
    const std::array<std::string, 4> average = korvValues->calculateDaysHrsMinsSecsFromSecs(averageOf(*durations));
    if (pStat_AvgSessDur) {
        pStat_AvgSessDur->setStringValue(
            platform::format("%@ %@ %@ %@", {average[0], average[1], average[2], average[3]}));
    }
    if (pStat_TotalSess) {
        pStat_TotalSess->setStringValue(platform::format("%li", {static_cast<int64_t>(durations->size())}));
    }
    return true;
}

void AppDelegate::refreshStatisticsAtLaunch() {
    for (const auto& label : {aboutHowLong, aboutHowLongPrefs}) {
        if (label) {
            label->setFont(platform::ui::Font::monospacedDigitSystem(14.0, platform::ui::FontWeight::Regular));
        }
    }
    if (!defaults) {
        return;
    }
    // An empty list lost its placeholder: repaired like an unreadable one, so
    // that the next recorded session is stored after the placeholder.
    const platform::Value stored = defaults->object(PrefKey::SessionDurations);
    const bool lostPlaceholder = stored.asArray() != nullptr && stored.asArray()->empty();
    if (!updateAboutHowLong(defaults->integerForKey(PrefKey::TotalSessionRunTime)) || lostPlaceholder) {
        platform_.log->write("Stored session durations could not be read; reset to the placeholder list");
        defaults->setObject(PrefKey::SessionDurations, platform::Value::array({platform::Value(int64_t{0})}));
        updateAboutHowLong(defaults->integerForKey(PrefKey::TotalSessionRunTime));
    }
}
