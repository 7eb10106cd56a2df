// The low-battery rule: when a single-use session ends, when it asks first,
// and when a new session starts on the adapter's return.

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "core/SessionStartCode.h"
#include "features/low_battery/LowBattery.h"
#include "features/low_battery/LowBatteryRule.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/preferences/PreferencesWindow.h"

namespace {

using platform::sim::ScriptedUser;

// Each row sets every fact that lowBatteryStep reads, plus the step expected from it. Rows with
// single set describe a running single-use session, and rows with ended set describe one already
// ended for low battery.
TEST(LowBatteryRule, EndsAsksAndRestartsOverChargeThresholdAndPower) {
    struct Case {
        int64_t charge;
        int64_t threshold;
        // trigger marks a Trigger session as running, so anySessionActive is set while
        // singleUseSessionActive stays false.
        bool onAdapter, ignoreOnAdapter, ask, stillAsking, single, trigger, ended, restart;
        LowBatteryStep step;
    };
    using S = LowBatteryStep;
    // Worked rows: charge 99 under threshold 100 on battery gives EndOrAsk, but 100 at 100 gives
    // Nothing, so an end needs a charge strictly below the threshold. Threshold 101 ends even a
    // full 100 on battery, yet does nothing on the adapter even when the adapter is not ignored. A
    // restart needs the adapter, a low-battery end, the restart box and a charge still below the
    // threshold: 25 over 20 gives Nothing, while 90 under 101 restarts.
    const Case cases[] = {
        {99, 100, false, false, false, false, true, false, false, false, S::EndOrAsk},
        {100, 100, false, false, false, false, true, false, false, false, S::Nothing},
        {100, 101, false, false, false, false, true, false, false, false, S::EndOrAsk},  // on battery at all
        {5, 101, true, false, false, false, true, false, false, false, S::Nothing},
        {5, 20, true, false, false, false, true, false, false, false, S::EndOrAsk},  // adapter counts unless ignored
        {5, 20, true, true, false, false, true, false, false, false, S::Nothing},
        {5, 20, false, false, true, true, true, false, false, false, S::EndOrAsk},
        {5, 20, false, false, true, false, true, false, false, false, S::Nothing},  // the user chose to go on
        {5, 20, false, false, false, false, false, true, false, false, S::Nothing},  // a Trigger session
        {5, 20, true, true, false, false, false, false, true, true, S::Restart},
        {25, 20, true, true, false, false, false, false, true, true, S::Nothing},  // charged again
        {90, 101, true, false, false, false, false, false, true, true, S::Restart},
        {5, 20, true, true, false, false, false, false, false, true, S::Nothing},  // ended another way
        {5, 20, true, true, false, false, false, false, true, false, S::Nothing},  // restart box off
        {5, 20, false, true, false, false, false, false, true, true, S::Nothing},  // still on battery
    };
    for (const Case& c : cases) {
        LowBatteryFacts facts;
        facts.charge = c.charge;
        facts.threshold = c.threshold;
        facts.onAdapter = c.onAdapter;
        facts.ignoreOnAdapter = c.ignoreOnAdapter;
        facts.askFirst = c.ask;
        facts.stillAsking = c.stillAsking;
        facts.singleUseSessionActive = c.single;
        // Derived so that a single-use session also counts as a session.
        facts.anySessionActive = c.single || c.trigger;
        facts.endedForLowBattery = c.ended;
        facts.restartOnAdapter = c.restart;
        // Streaming the index of the row shows which row failed.
        EXPECT_EQ(lowBatteryStep(facts), c.step) << &c - cases;
    }
}

// Every test starts on battery at 15 percent with threshold 20 and ending enabled, so any
// single-use session it starts is already below the threshold.
class LowBattery : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        sim().system().powerSources->setBattery(15, false);
        // thresholdChanged follows each threshold set, as in the slider-label test, where that
        // call refreshes the label.
        app().lowBattery().threshold.set(20);
        app().lowBattery().thresholdChanged();
        app().lowBattery().endOnLowBattery.set(true);
        // Called last, once every setting it reads is in place.
        app().lowBattery().followRule();
    }
};

// At 15 under 20 on battery, the session is ended as soon as it starts, and the watch keeps
// running after that end.
TEST_F(LowBattery, ASessionStartedOnALowBatteryEndsAtOnce) {
    start(SessionStartIndefinite);
    EXPECT_FALSE(active());
    EXPECT_TRUE(session().endedForLowBattery());
    EXPECT_TRUE(app().lowBattery().watching()) << "the check goes on";
}

TEST_F(LowBattery, TheQuestionLetsTheUserContinueForTheRestOfTheSession) {
    app().lowBattery().askFirst.set(true);
    app().lowBattery().stillAsking = true;
    // Button 1 continues. askFirst together with stillAsking is the table's EndOrAsk row that
    // asks.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(1));  // continue
    start(SessionStartIndefinite);
    EXPECT_TRUE(active());
    EXPECT_EQ(user().alertsShown().size(), 1u);
    // Time passes with the session still below the threshold, yet the count stays at one alert.
    advance(65);
    EXPECT_EQ(user().alertsShown().size(), 1u) << "no further question in this session";

    // A new session asks afresh, and this time button 0 ends it.
    app().sessions().killSession();
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));  // end
    start(SessionStartIndefinite);
    EXPECT_FALSE(active());
    EXPECT_TRUE(session().endedForLowBattery());
}

TEST_F(LowBattery, TheAdapterComingBackStartsADefaultSession) {
    // With the adapter ignored, 15 percent on the adapter ends nothing. The restart box makes the
    // adapter's return start a session after the low-battery end.
    app().lowBattery().ignoreOnAdapter.set(true);
    app().lowBattery().restartOnAdapter.set(true);
    start(SessionStartIndefinite);
    ASSERT_FALSE(active());

    // The second argument connects the adapter. handlePowerSourceChange is the call that reacts to
    // the change.
    sim().system().powerSources->setBattery(15, true);
    controller().handlePowerSourceChange();
    EXPECT_TRUE(active());
    EXPECT_EQ(session().activationReason(), sim().strings->localized("act_reason_ac_connected"));
    EXPECT_TRUE(session().endedForLowBattery()) << "a later end of another kind restarts again";
}

// A threshold of 100 shows a percent. 101 shows the adapter text instead and leaves the ignore box
// unticked.
TEST_F(LowBattery, TheSliderLabelShowsThePercentOrTheAdapterRule) {
    app().lowBattery().threshold.set(100);
    app().lowBattery().thresholdChanged();
    EXPECT_EQ(app().lowBattery().controls.thresholdLabel->stringValue(), "100%");
    app().lowBattery().threshold.set(101);
    app().lowBattery().thresholdChanged();
    EXPECT_EQ(app().lowBattery().controls.thresholdLabel->stringValue(), sim().strings->localized("pref_sess_nt_ac_not_connected"));
    EXPECT_EQ(app().lowBattery().controls.ignoreOnAdapter->state(), platform::ui::ControlState::Off);
}

// Above 100 the session ends whenever the adapter is out: "Ignore the
// battery while the power adapter is connected" has nothing to ignore and
// stays unticked and disabled, whether the threshold was stored or slid
// there, through every later update of the options.
class StoredThresholdAbove100 : public AppFixtureBeforeLaunch {};

TEST_F(StoredThresholdAbove100, LeavesTheIgnoreBoxUntickedAndDisabled) {
    // Stored before launch, so the threshold reaches 101 from storage rather than from the slider.
    store("End Session On Low Battery", 1);
    store("Ignore Battery on AC", 1);
    store("Low Battery Percent", 101);
    launch();
    // The Sessions pane shows one of its two groups at a time; both are used here.
    app().prefs().pSess_AllSssnStckVw->setHidden(false);
    app().prefs().pSess_NonTriggerSssnStckVw->setHidden(false);
    const auto& ignore = *app().lowBattery().controls.ignoreOnAdapter;
    EXPECT_EQ(ignore.state(), platform::ui::ControlState::Off);
    EXPECT_FALSE(ignore.isEnabled());
    // Clicking askFirst causes an update of the options, and the ignore box must stay disabled
    // through it.
    ASSERT_TRUE(user().click(*app().lowBattery().controls.askFirst));  // another option's update
    EXPECT_FALSE(ignore.isEnabled());

    // Sliding down to 50 enables the box again, and sliding back to 101 disables it.
    ASSERT_TRUE(user().slide(*app().lowBattery().controls.threshold, 50));
    EXPECT_TRUE(ignore.isEnabled());
    ASSERT_TRUE(user().slide(*app().lowBattery().controls.threshold, 101));
    EXPECT_FALSE(ignore.isEnabled());
}

}  // namespace
