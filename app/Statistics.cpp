#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "app/StatisticsArithmetic.h"
#include "app/PreferenceKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr double kHowLongRefreshInterval = 1.0;

}  // namespace

// Counted from its first second: a session of 2.5 s counts 3.
int64_t AppDelegate::countedSessionSeconds() const {
    if (!sessionCountedFrom) {
        return 0;
    }
    const double seconds = platform_.clock->monotonic() - *sessionCountedFrom;
    if (!(seconds >= 0.0)) {
        return 0;
    }
    return seconds >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(std::floor(seconds)) + 1;
}

void AppDelegate::startSessionDurationAccumulation() {
    if (!defaults) {
        return;
    }
    sessionCountBase = defaults->integerForKey(PrefKey::TotalSessionRunTime);
    sessionCountedFrom = platform_.clock->monotonic();
    followShownHowLong();
}

bool AppDelegate::howLongIsShown() const {
    const auto visible = [](const platform::Ref<platform::ui::Window>& window) {
        return window && window->isVisible();
    };
    return visible(about().window) ||
           (visible(prefsWindow) && prefsStatsView && prefsWindow->contentView() == prefsStatsView);
}

void AppDelegate::followShownHowLong() {
    if (!sessionCountedFrom || !howLongIsShown()) {
        if (howLongTimer) {
            howLongTimer->invalidate();
        }
        return;
    }
    updateTotalRunTimeLabels(addedToTotal(sessionCountBase, countedSessionSeconds()));
    if (howLongTimer && howLongTimer->isValid()) {
        return;
    }
    // The total's seconds change on the count's whole seconds.
    const double elapsed = platform_.clock->monotonic() - *sessionCountedFrom;
    const double untilNext = elapsed < 0.0 ? -elapsed : 1.0 - std::fmod(elapsed, 1.0);
    howLongTimer = platform_.runLoop->scheduleTimer(
        kHowLongRefreshInterval, true, [this](platform::Timer&) { followShownHowLong(); }, {},
        platform::RunLoopMode::Default);
    howLongTimer->setFireTime(platform_.clock->monotonic() + untilNext);
}

void AppDelegate::recordFinishedSessionStatistics() {
    if (!defaults) {
        return;
    }
    if (sessionCountedFrom) {
        const int64_t seconds = countedSessionSeconds();
        platform::Value::Array durations =
            defaults->arrayForKey(PrefKey::SessionDurations).value_or(platform::Value::Array{});
        platform_.log->write(platform::format("Session ended. Duration was %li", {seconds}));
        durations.push_back(platform::Value(seconds));
        defaults->setObject(PrefKey::SessionDurations, platform::Value::array(std::move(durations)));
        bool saturated = false;
        defaults->setInteger(PrefKey::TotalSessionRunTime,
                             addedToTotal(defaults->integerForKey(PrefKey::TotalSessionRunTime), seconds, &saturated));
        if (saturated) {
            platform_.log->writeOnce("statistics.total",
                                     "Total Session Run Time reached the largest number it can hold; it stays there");
        }
        defaults->synchronize();
    }
    stopCountingSession();
    updateAboutHowLong(defaults->integerForKey(PrefKey::TotalSessionRunTime));
}

void AppDelegate::stopCountingSession() {
    sessionCountedFrom.reset();
    if (howLongTimer) {
        howLongTimer->invalidate();
    }
}

void AppDelegate::resetStatistics(platform::Object*) {
    if (!defaults) {
        return;
    }
    defaults->setObject(PrefKey::SessionDurations, platform::Value::array({platform::Value(int64_t{0})}));
    defaults->setInteger(PrefKey::TotalSessionRunTime, 0);
    updateAboutHowLong(0);
    if (sessionCountedFrom) {
        // A running session counts on from the reset total. Its current second
        // is already counted, so the count starts again with the next one.
        sessionCountBase = 0;
        sessionCountedFrom = platform_.clock->monotonic() + 1.0;
        if (howLongTimer) {
            howLongTimer->invalidate();
        }
        followShownHowLong();
    }
}

void AppDelegate::enableDisableStatistics(platform::Object*) {
    if (!pStat_EnableCollection) {
        return;
    }
    if (pStat_EnableCollection->state() == platform::ui::ControlState::Off) {
        stopCountingSession();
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
