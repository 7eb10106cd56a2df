/*
 * Counts a running session's seconds against the monotonic clock and shows the stored total plus
 * that count in the About and preference-pane labels. While those labels are shown, a repeating
 * timer aligned to the count's whole seconds keeps them current. When a session finishes, its
 * seconds are added to the stored list of durations and to the stored total. The sum of the stored
 * durations is read lazily and cached until the store reports a change to that list. startCounting
 * sets the base and start time that followShown and recordFinishedSession rely on.
 */
#include "features/statistics/SessionStatistics.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/KorvValues.h"
#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"

namespace {

// Seconds between timer ticks.
constexpr double kRefreshInterval = 1.0;

}  // namespace

namespace {

constexpr SettingDeclaration kStatsEnableStatistics{
    .key = PrefKey::EnableStatistics, .kind = StoredKind::BoxState, .number = 1};
constexpr SettingDeclaration kStatsTotalSessionRunTime{.key = PrefKey::TotalSessionRunTime, .kind = StoredKind::Number};
constexpr SettingDeclaration kStatsSessionDurations{.key = PrefKey::SessionDurations, .kind = StoredKind::NumberList};

}  // namespace

// The list is built once and the same object is returned on every call.
const SettingDeclarations& SessionStatistics::declaredSettings() {
    static const SettingDeclarations all{&kStatsEnableStatistics, &kStatsTotalSessionRunTime, &kStatsSessionDurations};
    return all;
}

SessionStatistics::SessionStatistics(platform::Platform& platform, platform::UserDefaults& store,
                                     StatisticsSession& session)
    : platform_(platform), store_(store), session_(session) {
    // The observer captures this, so the destructor removes it before this object goes away.
    storeObserver_ = store_.addChangeObserver([this](std::string_view key) {
        // An empty key is a reload.
        if (key.empty() || key == PrefKey::SessionDurations) {
            // Only the durations list feeds the cached sum; a change to the total is picked up
            // when the total is read.
            recordedRead_ = false;
        }
    });
}

SessionStatistics::~SessionStatistics() {
    store_.removeChangeObserver(storeObserver_);
    if (refreshTimer_) {
        refreshTimer_->invalidate();
    }
}

int64_t SessionStatistics::countedSeconds() const {
    // Zero while no session is being counted.
    return countedFrom_ ? ::countedSeconds(platform_.clock->monotonic() - *countedFrom_) : 0;
}

void SessionStatistics::startCounting() {
    // The shown total is this stored base plus the seconds counted since the start time.
    countBase_ = store_.integerForKey(PrefKey::TotalSessionRunTime);
    countedFrom_ = platform_.clock->monotonic();
    followShownTotal();
}

void SessionStatistics::followShownTotal() { followShown(Labels::All); }

void SessionStatistics::followShown(Labels labels) {
    // When nothing is being counted or no total is on screen, the timer stops.
    if (!countedFrom_ || !session_.totalShown()) {
        if (refreshTimer_) {
            refreshTimer_->invalidate();
        }
        return;
    }
    showTotals(addedToTotal(countBase_, countedSeconds()), labels);
    // A timer that is already running is kept, so its second-aligned phase is not reset.
    if (refreshTimer_ && refreshTimer_->isValid()) {
        return;
    }
    // The total's seconds change on the count's whole seconds.
    const double elapsed = platform_.clock->monotonic() - *countedFrom_;
    // At 2.3 seconds elapsed the next tick comes 0.7 seconds later, when the count reaches 3;
    // after reset places the start 0.4 seconds in the future, it comes in 0.4 seconds.
    const double untilNext = elapsed < 0.0 ? -elapsed : 1.0 - std::fmod(elapsed, 1.0);
    // Each tick refreshes only the labels that are currently on screen.
    refreshTimer_ = platform_.runLoop->scheduleTimer(
        kRefreshInterval, true, [this](platform::Timer&) { followShown(Labels::OnScreen); }, {},
        platform::RunLoopMode::Default);
    refreshTimer_->setFireTime(platform_.clock->monotonic() + untilNext);
}

void SessionStatistics::recordFinishedSession() {
    if (countedFrom_) {
        // The seconds are taken before stopCounting clears the start time.
        const int64_t seconds = countedSeconds();
        // A missing list starts out empty, so this session's duration becomes its first entry.
        platform::Value::Array durations =
            store_.arrayForKey(PrefKey::SessionDurations).value_or(platform::Value::Array{});
        platform_.log->write(platform::format("Session ended. Duration was %li", {seconds}));
        durations.push_back(platform::Value(seconds));
        store_.setObject(PrefKey::SessionDurations, platform::Value::array(std::move(durations)));
        bool saturated = false;
        // addedToTotal stops at the largest value it can hold and reports that through saturated,
        // and the log notes it.
        store_.setInteger(PrefKey::TotalSessionRunTime,
                          addedToTotal(store_.integerForKey(PrefKey::TotalSessionRunTime), seconds, &saturated));
        if (saturated) {
            platform_.log->writeOnce("statistics.total",
                                     "Total Session Run Time reached the largest number it can hold; it stays there");
        }
        store_.synchronize();
    }
    // This also runs when nothing was counted, so the timer is stopped in every case.
    stopCounting();
    showTotals(store_.integerForKey(PrefKey::TotalSessionRunTime));
}

void SessionStatistics::stopCounting() {
    countedFrom_.reset();
    if (refreshTimer_) {
        refreshTimer_->invalidate();
    }
}

void SessionStatistics::reset() {
    // The list is reset to a single placeholder 0 rather than to an empty list, which
    // refreshAtLaunch would treat as damaged.
    store_.setObject(PrefKey::SessionDurations, platform::Value::array({platform::Value(int64_t{0})}));
    store_.setInteger(PrefKey::TotalSessionRunTime, 0);
    if (countedFrom_) {
        // A running session counts on from the reset total. Its current second
        // is already counted, so the count starts again with the next one.
        countBase_ = 0;
        countedFrom_ = platform_.clock->monotonic() + 1.0;
        // Stopping the timer lets followShownTotal schedule a new one aligned to the moved start
        // time.
        if (refreshTimer_) {
            refreshTimer_->invalidate();
        }
    }
    showTotals(0);
    followShownTotal();
}

// Switching collection on with no active session starts nothing.
void SessionStatistics::collectionSwitched(bool on) {
    if (!on) {
        stopCounting();
    } else if (session_.sessionActive()) {
        startCounting();
    }
}

void SessionStatistics::showTotalLabels(int64_t totalSeconds, Labels labels) {
    const auto figures = KorvValues::durationUnitFigures(totalSeconds);
    for (size_t unit = 0; unit < figures.size(); ++unit) {
        // Only units whose figure changed get new text; the cached texts serve the rest.
        if (figures[unit] != shownFigures_[unit]) {
            shownTexts_[unit] = session_.durationUnitText(unit, figures[unit]);
            shownFigures_[unit] = figures[unit];
        }
    }
    const platform::StringsTable& strings = *platform_.strings;
    const std::initializer_list<platform::FormatArg> totalArgs = {shownTexts_[0], shownTexts_[1], shownTexts_[2],
                                                                  shownTexts_[3]};
    // The About window writes the words before it in a label of its own.
    if (aboutTotal && (labels == Labels::All || session_.aboutShown())) {
        aboutTotal->setStringValue(platform::format(strings.localized("pref_stat_lbl_how_long_about"), totalArgs));
    }
    if (paneTotal && (labels == Labels::All || session_.paneShown())) {
        paneTotal->setStringValue(platform::format(strings.localized("pref_stat_lbl_how_long_prefs"), totalArgs));
    }
}

bool SessionStatistics::showTotals(int64_t totalSeconds, Labels labels) {
    showTotalLabels(totalSeconds, labels);
    // A timer tick while the pane is hidden stops after the total labels; true means nothing
    // failed.
    if (labels == Labels::OnScreen && !session_.paneShown()) {
        return true;
    }
    // The stored list is parsed again only after the observer marked it stale.
    if (!recordedRead_) {
        const auto durations = recordedDurations(store_.object(PrefKey::SessionDurations));
        recorded_ = durations ? std::optional<DurationSum>(sumOf(*durations)) : std::nullopt;
        recordedRead_ = true;
    }
    // Returns false for an unreadable list; refreshAtLaunch repairs it.
    if (!recorded_) {
        return false;
    }
    // The session being counted is in the count and the average as it is in the total.
    const DurationSum durations = countedFrom_ ? recorded_->plus(countedSeconds()) : *recorded_;
    const std::array<std::string, 4> average = session_.durationTexts(durations.average());
    if (averageDuration) {
        averageDuration->setStringValue(
            platform::format("%@ %@ %@ %@", {average[0], average[1], average[2], average[3]}));
    }
    if (sessionCount) {
        sessionCount->setStringValue(platform::format("%li", {durations.count}));
    }
    return true;
}

void SessionStatistics::refreshAtLaunch() {
    // Monospaced digits keep the labels from shifting as the seconds change on each tick.
    for (const auto& label : {aboutTotal, paneTotal}) {
        if (label) {
            label->setFont(platform::ui::Font::monospacedDigitSystem(14.0, platform::ui::FontWeight::Regular));
        }
    }
    // An empty list lost its placeholder: repaired like an unreadable one, so
    // that the next recorded session is stored after the placeholder.
    const platform::Value stored = store_.object(PrefKey::SessionDurations);
    const bool lostPlaceholder = stored.asArray() != nullptr && stored.asArray()->empty();
    // An unreadable list or one emptied of its placeholder is rewritten as a single placeholder 0,
    // and the totals are shown again.
    if (!showTotals(store_.integerForKey(PrefKey::TotalSessionRunTime)) || lostPlaceholder) {
        platform_.log->write("Stored session durations could not be read; reset to the placeholder list");
        store_.setObject(PrefKey::SessionDurations, platform::Value::array({platform::Value(int64_t{0})}));
        showTotals(store_.integerForKey(PrefKey::TotalSessionRunTime));
    }
}
