#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/SettingDeclaration.h"
#include "features/statistics/StatisticsArithmetic.h"
#include "platform/Platform.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

// What the statistics need of the rest of the program; the controller answers.
class StatisticsSession {
public:
    virtual ~StatisticsSession() = default;
    virtual bool sessionActive() const = 0;
    // The About window, the Statistics pane is on screen.
    virtual bool aboutShown() const = 0;
    virtual bool paneShown() const = 0;
    bool totalShown() const { return aboutShown() || paneShown(); }
    // One unit of a duration as people read it: unit 0 days, 1 hours, 2 minutes, 3 seconds.
    virtual std::string durationUnitText(std::size_t unit, std::int64_t figure) const = 0;
    // The four unit texts of a duration.
    virtual std::array<std::string, 4> durationTexts(std::int64_t seconds) const = 0;
};

// How long sessions keep the computer awake: the running session's count by
// the monotonic clock (a suspend is not counted), recorded in "Session
// Durations" and added to "Total Session Run Time" at its end; the total,
// count and average labels of the Statistics pane and the total in the About
// window, refreshed once a second while one is shown. Main thread only.
class SessionStatistics {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    SessionStatistics(platform::Platform& platform, platform::UserDefaults& store, StatisticsSession& session);
    ~SessionStatistics();
    SessionStatistics(const SessionStatistics&) = delete;
    SessionStatistics& operator=(const SessionStatistics&) = delete;

    // "Enable Statistics": sessions are counted and recorded while it is not
    // off. Loaded and saved with the checkboxes of the preferences, whose
    // load keeps a box's state where the stored value cannot be applied.
    platform::Ref<platform::ui::Button> enableBox;
    bool collecting() const { return enableBox && enableBox->state() != platform::ui::ControlState::Off; }

    // --- Its labels and button (made by interface/StatisticsPane.cpp) ----------
    platform::Ref<platform::ui::TextField> paneTotal;    // total, Statistics pane
    platform::Ref<platform::ui::TextField> aboutTotal;   // total, About window
    platform::Ref<platform::ui::TextField> sessionCount;  // number of recorded sessions
    platform::Ref<platform::ui::TextField> averageDuration;
    platform::Ref<platform::ui::Button> resetButton;

    // Counts the running session by the clock from now, on from the stored
    // total; nothing wakes for it until it is recorded.
    void startCounting();
    // The running session's seconds counted so far, from its first second.
    int64_t countedSeconds() const;
    // Refreshes the labels with the running count now, then, while a total
    // is shown, those on screen each time the count's seconds change (the
    // others are refreshed here when their window or pane is shown); stops
    // when none is.
    void followShownTotal();
    // The session-end step: appends the count to "Session Durations", adds it
    // to "Total Session Run Time" (when the session was counted), then
    // clears the count and refreshes the labels.
    void recordFinishedSession();
    void stopCounting();
    // Both lists start again from nothing; a running session counts on from
    // the next second.
    void reset();
    // "Enable Statistics" was switched: off stops the count, on counts a
    // running session from now.
    void collectionSwitched(bool on);
    // Which labels a refresh rewrites: all, or those on screen.
    enum class Labels { All, OnScreen };
    // Rewrites the total, count and average labels. False (labels of the
    // total written, count and average left) when the stored durations are
    // not a list of numbers; an empty list means no sessions.
    bool showTotals(int64_t totalSeconds, Labels labels = Labels::All);
    // The two total labels alone.
    void showTotalLabels(int64_t totalSeconds, Labels labels = Labels::All);
    // Launch: the total labels' font, then the labels, repairing an unreadable
    // "Session Durations" to the placeholder list.
    void refreshAtLaunch();

private:
    void followShown(Labels labels);

    platform::Platform& platform_;
    platform::UserDefaults& store_;
    StatisticsSession& session_;
    // When the running session's count began its first second, on the
    // monotonic clock; absent while nothing is counted. The count adds to the
    // stored total it started from.
    std::optional<double> countedFrom_;
    int64_t countBase_ = 0;
    // Refreshes the shown total labels once a second; only while one is shown.
    platform::Ref<platform::Timer> refreshTimer_;
    // The recorded sessions as last read from the store, which is read again
    // only once it changed: a refresh each second reads nothing. Nothing when
    // the stored list is no list of numbers.
    std::optional<DurationSum> recorded_;
    bool recordedRead_ = false;
    uint64_t storeObserver_ = 0;
    // The total labels' unit texts as last written with their figures, so
    // that a refresh rewrites only what changed.
    std::array<int64_t, 4> shownFigures_{-1, -1, -1, -1};
    std::array<std::string, 4> shownTexts_;
};
