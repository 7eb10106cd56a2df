// Statistics: counting the running session by the clock, recording it at its
// end, the labels (refreshed while shown), the reset, and the launch refresh
// with its repair.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/SessionStartCode.h"
#include "features/statistics/SessionStatistics.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"

namespace {

using platform::Value;
using platform::sim::ScriptedUser;

const std::string kZero = "0 days 0 hours 00 minutes 00 seconds";

Value durations(std::initializer_list<int64_t> seconds) {
    Value::Array list;
    for (int64_t s : seconds) {
        list.push_back(Value(s));
    }
    return Value::array(std::move(list));
}

class Statistics : public AppFixture {
protected:
    void startIndefiniteSession() { app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite); }
    void endSession() { app().sessions().killSession(); }
    // The person opens the preferences from the status menu and picks the Statistics pane.
    void showStatisticsPane() {
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        ASSERT_TRUE(user().chooseItemWithTag(101));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "7Statistics"));
        ASSERT_TRUE(app().statisticsControl().howLongIsShown());
    }

    std::string totalPrefsLabel() const { return app().statistics().paneTotal->stringValue(); }
    // What the About window says: its words before the total, then the total.
    std::string totalAboutLabel() const {
        return app().about().totalTitle->stringValue() + app().statistics().aboutTotal->stringValue();
    }
    std::string countLabel() const { return app().statistics().sessionCount->stringValue(); }
    std::string averageLabel() const { return app().statistics().averageDuration->stringValue(); }
    int64_t storedTotal() const { return defaults().integerForKey("Total Session Run Time"); }
};

TEST_F(Statistics, SessionsAreCountedFromTheirFirstSecondAndRecordedAtTheirEnd) {
    app().statisticsControl().refreshStatisticsAtLaunch();
    showStatisticsPane();
    EXPECT_EQ(totalPrefsLabel(), kZero);
    EXPECT_EQ(countLabel(), "0");
    EXPECT_EQ(averageLabel(), kZero);

    startIndefiniteSession();
    advance(2.5);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 00 minutes 03 seconds");
    endSession();
    EXPECT_TRUE(logged("Session ended. Duration was 3"));
    EXPECT_EQ(stored("Session Durations"), durations({0, 3}));
    EXPECT_EQ(storedTotal(), 3);
    EXPECT_EQ(app().statistics().countedSeconds(), 0);
    EXPECT_EQ(countLabel(), "1");

    // The labels stand still between sessions.
    advance(30);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 00 minutes 03 seconds");

    startIndefiniteSession();
    advance(86);  // ticks at 0, 1, ... 86
    // The running session is in the count and the average as it is in the total.
    EXPECT_EQ(countLabel(), "2");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 45 seconds");
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 01 minute 30 seconds");
    endSession();
    EXPECT_EQ(stored("Session Durations"), durations({0, 3, 87}));
    EXPECT_EQ(storedTotal(), 90);
    EXPECT_EQ(countLabel(), "2");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 45 seconds");
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 01 minute 30 seconds");
    EXPECT_EQ(totalAboutLabel(), "Korvane has kept this computer awake for 0 days 0 hours 01 minute 30 seconds");
    // Recorded values reach the disk at the session end.
    defaults().reload();
    EXPECT_EQ(storedTotal(), 90);
}

// Nothing wakes the program to count a session: the hidden labels stand
// still, the pane shows the running total once opened and follows it each
// second while open, and the record is the clock's.
TEST_F(Statistics, ALongSessionIsCountedByTheClockWithoutWakingAndShownWhenThePaneOpens) {
    store("Total Session Run Time", 100);
    app().statisticsControl().refreshStatisticsAtLaunch();
    const std::string before = totalPrefsLabel();
    startIndefiniteSession();
    advance(1);  // the start's own one-off work
    EXPECT_EQ(advanceCountingWakeUps(2.5 * 3600), 0u);
    EXPECT_EQ(totalPrefsLabel(), before);

    showStatisticsPane();
    EXPECT_EQ(totalPrefsLabel(), "0 days 2 hours 31 minutes 42 seconds");
    advance(1);  // the menu's own one-off work
    EXPECT_EQ(advanceCountingWakeUps(3), 3u);
    EXPECT_EQ(totalPrefsLabel(), "0 days 2 hours 31 minutes 46 seconds");
    ASSERT_TRUE(user().closeWindow(*app().prefs().prefsWindow));
    advance(1);
    EXPECT_EQ(advanceCountingWakeUps(600), 0u);

    endSession();
    EXPECT_TRUE(logged("Session ended. Duration was 9607"));
    EXPECT_EQ(stored("Session Durations"), durations({0, 9607}));
    EXPECT_EQ(storedTotal(), 9707);
}

// Each second rewrites only the labels on screen: those of the pane stand
// still while only the About window counts, the About window's while only the
// pane does, and each is current again as soon as its view is shown.
TEST_F(Statistics, EachSecondRewritesOnlyTheLabelsOnScreen) {
    const auto& about = app().about().window;
    app().statisticsControl().refreshStatisticsAtLaunch();
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowAbout));
    startIndefiniteSession();
    advance(3);
    const std::string paneBefore = totalPrefsLabel();
    const std::string averageBefore = averageLabel();
    const std::string aboutBefore = totalAboutLabel();
    advance(3);
    EXPECT_NE(totalAboutLabel(), aboutBefore);
    EXPECT_EQ(totalPrefsLabel(), paneBefore);
    EXPECT_EQ(averageLabel(), averageBefore);

    showStatisticsPane();
    // One session, the one running: its count is the total and the average.
    EXPECT_EQ(totalPrefsLabel(), app().statistics().aboutTotal->stringValue());
    EXPECT_EQ(averageLabel(), totalPrefsLabel());
    ASSERT_TRUE(user().closeWindow(*about));
    const std::string aboutClosed = totalAboutLabel();
    advance(3);
    EXPECT_EQ(averageLabel(), totalPrefsLabel());
    EXPECT_EQ(totalAboutLabel(), aboutClosed);

    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowAbout));
    EXPECT_EQ(app().statistics().aboutTotal->stringValue(), totalPrefsLabel());
}

// The pane follows a session each second without reading the store, and
// reads it once it changed: a list written meanwhile (a script, another
// writer) shows at the next second.
TEST_F(Statistics, TheFollowedTotalsReadTheStoreOnlyOnceItChanged) {
    store("Session Durations", durations({0, 10, 20}));
    app().statisticsControl().refreshStatisticsAtLaunch();
    showStatisticsPane();
    startIndefiniteSession();
    advance(2);  // the start's own one-off work
    const uint64_t reads = defaults().readCount();
    advance(30);
    EXPECT_EQ(defaults().readCount(), reads) << "the store read while the pane counts";
    EXPECT_EQ(countLabel(), "3");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 21 seconds");  // (10 + 20 + 33) / 3

    store("Session Durations", durations({0, 40}));
    advance(1);
    EXPECT_EQ(countLabel(), "2");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 37 seconds");  // (40 + 34) / 2
}

TEST_F(Statistics, ACountdownIsCountedAndRecorded) {
    app().sessions().startSessionWithDuration(&app(), 10);
    advance(15);
    ASSERT_FALSE(app().korvSession->isActive());
    const Value recorded = stored("Session Durations");
    ASSERT_EQ(recorded.size(), 2u);
    // The last second may fall on either side of the countdown's end.
    const int64_t seconds = recorded.at(1).integerOr(-1);
    EXPECT_TRUE(seconds == 10 || seconds == 11) << seconds;
    EXPECT_EQ(storedTotal(), seconds);
}

TEST_F(Statistics, TimeWhileAMenuIsTrackedIsCounted) {
    startIndefiniteSession();
    advance(4.5);  // 5 counted
    const uint64_t tracking = sim().runLoop->pushMode(platform::RunLoopMode::EventTracking);
    advance(10);
    sim().runLoop->popMode(tracking);
    advance(0.2);
    endSession();
    EXPECT_EQ(storedTotal(), 15);
}

// A person holds the status menu open, or reads a help alert from the
// Sessions pane, during a 60-second countdown: the session is recorded with
// the same length as one during which nothing was open, also when the
// countdown ends while the alert is still up.
TEST_F(Statistics, ASessionIsRecordedByTheClockWhateverThePersonHadOpen) {
    struct Case {
        const char* what;
        double menuAt, menuFor, alertFor;  // seconds; menuAt < 0: nothing opened
    };
    const Case cases[] = {
        {"nothing open", -1, 0, 0},
        {"menu for 10 s", 5, 10, 0},
        {"alert for 30 s", 10, 0, 30},
        {"menu, then an alert past the end", 40, 5, 30},
    };
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    ASSERT_TRUE(user().chooseItemWithTag(101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    platform::ui::Button* help = paneHelpButton(*app().prefs().prefsSessionView);
    ASSERT_NE(help, nullptr);
    std::optional<int64_t> unhindered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().sessions().startSessionWithDuration(&app(), 60);
        if (c.menuAt >= 0) {
            advance(c.menuAt);
            if (c.menuFor > 0) {
                ASSERT_TRUE(user().openMenu(app().status().statusMenu));
                ASSERT_TRUE(sim().application->menuTracking().isTracking());
                advance(c.menuFor);
                ASSERT_TRUE(user().closeMenu());
            }
            if (c.alertFor > 0) {
                user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0, c.alertFor));
                ASSERT_TRUE(user().click(*help));
            }
        }
        advance(90);
        ASSERT_FALSE(app().korvSession->isActive());
        const Value recorded = stored("Session Durations");
        const int64_t seconds = recorded.at(recorded.size() - 1).integerOr(-1);
        EXPECT_TRUE(seconds == 60 || seconds == 61) << seconds;
        if (!unhindered) unhindered = seconds;
        EXPECT_EQ(seconds, *unhindered);
    }
}

TEST_F(Statistics, CollectingSwitchedOffDuringASessionRecordsNothing) {
    store("Total Session Run Time", 50);
    startIndefiniteSession();
    advance(5);
    user().click(*app().statistics().enableBox);
    ASSERT_EQ(app().statistics().enableBox->state(), 0);
    advance(5);
    endSession();
    EXPECT_FALSE(logged("Session ended. Duration was"));
    EXPECT_EQ(storedTotal(), 50);
    EXPECT_EQ(stored("Session Durations"), Value());
    EXPECT_EQ(app().statistics().countedSeconds(), 0);

    // Switched on again only after the session: nothing from that session.
    user().click(*app().statistics().enableBox);
    EXPECT_EQ(storedTotal(), 50);
    // The next session counts from 0.
    startIndefiniteSession();
    advance(1.5);
    endSession();
    EXPECT_EQ(stored("Session Durations"), durations({0, 2}));
    EXPECT_EQ(storedTotal(), 52);
}

TEST_F(Statistics, CollectingSwitchedOnDuringASessionCountsOnFromTheStoredTotal) {
    user().click(*app().statistics().enableBox);  // off
    startIndefiniteSession();
    advance(5);
    EXPECT_EQ(app().statistics().countedSeconds(), 0);
    store("Total Session Run Time", 60);
    showStatisticsPane();
    user().click(*app().statistics().enableBox);  // on: counted from its first second
    advance(2.5);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 01 minute 03 seconds");
    endSession();
    EXPECT_EQ(storedTotal(), 63);
}

// A reset during a session: the running count restarts from the reset total
// instead of counting on from the total before the reset.
TEST_F(Statistics, ResetDuringASessionRestartsTheRunningCountFromZero) {
    store("Total Session Run Time", 3600);
    store("Session Durations", durations({0, 3600}));
    showStatisticsPane();
    startIndefiniteSession();
    advance(4.5);
    EXPECT_EQ(totalPrefsLabel(), "0 days 1 hour 00 minutes 05 seconds");

    user().click(*app().statistics().resetButton);
    EXPECT_EQ(stored("Session Durations"), durations({0}));
    EXPECT_EQ(storedTotal(), 0);
    EXPECT_EQ(totalPrefsLabel(), kZero);
    EXPECT_EQ(countLabel(), "1") << "the running session, counted from zero";
    EXPECT_EQ(averageLabel(), kZero);

    advance(3);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 00 minutes 03 seconds");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 03 seconds");
    endSession();
    EXPECT_EQ(stored("Session Durations"), durations({0, 3}));
    EXPECT_EQ(storedTotal(), 3);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 00 minutes 03 seconds");
}

TEST_F(Statistics, ResetWithoutASessionClearsTheStoreAndLabels) {
    store("Total Session Run Time", 500);
    store("Session Durations", durations({0, 200, 300}));
    app().statisticsControl().refreshStatisticsAtLaunch();
    EXPECT_EQ(countLabel(), "2");
    user().click(*app().statistics().resetButton);
    EXPECT_EQ(stored("Session Durations"), durations({0}));
    EXPECT_EQ(storedTotal(), 0);
    EXPECT_EQ(countLabel(), "0");
    EXPECT_EQ(totalAboutLabel(), "Korvane has kept this computer awake for " + kZero);
}

// The launch refresh over the stored list of durations.
struct StoredDurationsCase {
    const char* name;
    Value stored;           // null: nothing stored (the registered [0])
    const char* count;
    const char* average;
    Value storedAfter;      // null: left as it was
};

void PrintTo(const StoredDurationsCase& c, std::ostream* os) { *os << c.name; }

class StatisticsLaunch : public Statistics, public ::testing::WithParamInterface<StoredDurationsCase> {};

TEST_P(StatisticsLaunch, LabelsFromTheStoredDurations) {
    const StoredDurationsCase& c = GetParam();
    if (!c.stored.isNull()) {
        store("Session Durations", c.stored);
    }
    store("Total Session Run Time", 90);
    app().statisticsControl().refreshStatisticsAtLaunch();
    EXPECT_EQ(countLabel(), c.count);
    EXPECT_EQ(averageLabel(), c.average);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 01 minute 30 seconds");
    EXPECT_EQ(stored("Session Durations"), c.storedAfter.isNull() ? c.stored : c.storedAfter);
    EXPECT_EQ(logged("Stored session durations could not be read"), !c.storedAfter.isNull());
    EXPECT_EQ(app().statistics().aboutTotal->font().size, 14.0);
    EXPECT_TRUE(app().statistics().paneTotal->font().monospacedDigits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsLaunch,
    ::testing::Values(
        StoredDurationsCase{"Fresh", Value(), "0", "0 days 0 hours 00 minutes 00 seconds", Value()},
        StoredDurationsCase{"OneSession", durations({0, 90}), "1", "0 days 0 hours 01 minute 30 seconds", Value()},
        // Only a leading 0 is the placeholder.
        StoredDurationsCase{"InnerZeroCounts", durations({30, 0, 60}), "3", "0 days 0 hours 00 minutes 30 seconds",
                            Value()},
        // An empty list shows no sessions, and the launch gives it its placeholder back.
        StoredDurationsCase{"Empty", durations({}), "0", "0 days 0 hours 00 minutes 00 seconds", durations({0})},
        StoredDurationsCase{"LongAverage", durations({0, 90000, 100000}), "2",
                            "1 day 2 hours 23 minutes 20 seconds", Value()},
        // Not a list, or a list of something else: repaired to the placeholder.
        StoredDurationsCase{"NotAList", Value("garbage"), "0", "0 days 0 hours 00 minutes 00 seconds",
                            durations({0})},
        StoredDurationsCase{"NotNumbers", Value::array({Value::dictionary({})}), "0", "0 days 0 hours 00 minutes 00 seconds",
                            durations({0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Statistics, AnEmptyListDuringASessionIsRecordedIntoAndKeepsTheLabelsLive) {
    store("Session Durations", durations({}));
    showStatisticsPane();
    startIndefiniteSession();
    advance(1.5);
    EXPECT_EQ(totalPrefsLabel(), "0 days 0 hours 00 minutes 02 seconds");
    EXPECT_EQ(countLabel(), "1") << "the running session, as in the total";
    endSession();
    EXPECT_EQ(stored("Session Durations"), durations({2}));
    EXPECT_EQ(countLabel(), "1");
    EXPECT_EQ(averageLabel(), "0 days 0 hours 00 minutes 02 seconds");
}

TEST_F(Statistics, AnUnreadableListAtTheEndIsReplacedByTheFinishedSession) {
    store("Session Durations", Value("garbage"));
    startIndefiniteSession();
    advance(0.5);
    endSession();
    EXPECT_EQ(stored("Session Durations"), durations({1}));
    EXPECT_EQ(storedTotal(), 1);
}

TEST_F(Statistics, TheTotalStopsAtTheLargestNumberAndSaysSoOnce) {
    store("Total Session Run Time", std::numeric_limits<int64_t>::max() - 1);
    for (int round = 0; round < 2; ++round) {
        startIndefiniteSession();
        advance(2.5);
        EXPECT_NE(totalPrefsLabel().find("days"), std::string::npos);
        endSession();
    }
    EXPECT_EQ(storedTotal(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(stored("Session Durations"), durations({0, 3, 3}));
    EXPECT_EQ(logCount("Total Session Run Time reached the largest number it can hold; it stays there"), 1u);
}

}  // namespace
