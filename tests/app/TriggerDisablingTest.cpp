/*
 * Tests how triggers are disabled, both by switching the enabled setting and through the question
 * askToDisableTriggers asks in an alert. Answers are scripted through ScriptedUser; disableFor
 * picks a duration tag in the alert's accessory pop-up and presses the first button. Checks read
 * the trigger timer, the re-enable timer, the session, the stored preferences and the launch
 * re-enable flag, covering indefinite, timed, remembered and unanswered disables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"

namespace {

namespace ui = platform::ui;
using platform::sim::ScriptedUser;
using Answer = ScriptedUser::AlertAnswer;

class TriggerDisabling : public SessionFixture {
protected:
    // A missing timer and an invalidated one both count as off.
    bool triggersOn() const {
        return app().triggerControl().triggerTimer && app().triggerControl().triggerTimer->isValid();
    }
    // The question's answer: the first button with the entry of that tag chosen.
    static Answer disableFor(int64_t tag, bool suppress = false) {
        Answer answer = Answer::pressing(0, 0, suppress);
        // Prepare gets the alert and selects the tagged entry; the test fails at once if the
        // accessory view is not a pop-up.
        answer.prepare = [tag](ui::Alert& alert) {
            auto* popUp = dynamic_cast<ui::PopUpButton*>(alert.accessoryView().get());
            ASSERT_NE(popUp, nullptr);
            popUp->selectItemWithTag(tag);
        };
        return answer;
    }
    // This flag is expected to be set only while a timed disable is pending.
    bool reenableOnLaunch() const { return defaults().boolForKey(PrefKey::EnableTriggersOnLaunch); }
};

TEST_F(TriggerDisabling, SwitchingOffEndsTheTriggerSessionAndDimsTheList) {
    startHeldTrigger();
    EXPECT_DOUBLE_EQ(app().triggers().triggerNamesTable->alphaValue(), 1.0);
    EXPECT_TRUE(app().triggers().triggerAddRemove->isEnabled());
    // Switching off stops the timer, ends the held trigger session, dims the list to half opacity
    // and disables add/remove; switching on restores both the timer and the session.
    app().triggers().enabled.set(false);
    EXPECT_FALSE(triggersOn());
    EXPECT_FALSE(active());
    EXPECT_DOUBLE_EQ(app().triggers().triggerNamesTable->alphaValue(), 0.5);
    EXPECT_FALSE(app().triggers().triggerAddRemove->isEnabled());

    app().triggers().enabled.set(true);
    EXPECT_TRUE(triggersOn());
    EXPECT_TRUE(active()) << "switching on evaluates at once";
}

TEST_F(TriggerDisabling, TheQuestionOffersItsDurationsInAPopUp) {
    startHeldTrigger();
    platform::Ref<ui::PopUpButton> offered;
    // Pressing the second button keeps everything running; prepare grabs the pop-up and checks
    // that it has the initial focus.
    Answer answer = Answer::pressing(1);
    answer.prepare = [&offered](ui::Alert& alert) {
        offered = std::dynamic_pointer_cast<ui::PopUpButton>(alert.accessoryView());
        EXPECT_EQ(alert.window()->initialFirstResponder(), alert.accessoryView());
    };
    user().answerNextAlert(answer);
    app().triggerControl().askToDisableTriggers();
    ASSERT_NE(offered, nullptr);
    std::vector<int64_t> tags;
    for (const auto& item : offered->menu()->items()) {
        // Separators are recorded as 0. The list is -1 (indefinitely) first, then durations in
        // seconds from 300 to 86400 in three groups.
        tags.push_back(item->isSeparatorItem() ? 0 : item->tag());
    }
    EXPECT_EQ(tags, (std::vector<int64_t>{-1, 0, 300, 600, 900, 1800, 2700, 0, 3600, 7200, 10800, 14400, 18000,
                                          21600, 25200, 28800, 32400, 0, 36000, 43200, 86400}));
    EXPECT_EQ(offered->frame().width, 200);
    EXPECT_EQ(offered->selectedTag(), -1) << "indefinitely unless chosen";
    EXPECT_TRUE(active()) << "the second button leaves the session running";
    EXPECT_TRUE(triggersOn());
    EXPECT_TRUE(user().alertsShown().back()->showsSuppressionButton());
}

TEST_F(TriggerDisabling, DisablingIndefinitelyArmsNothingAndSurvivesARelaunch) {
    startHeldTrigger();
    // Tag -1 arms no re-enable timer, clears the launch flag and stores Enable Triggers as 0.
    user().answerNextAlert(disableFor(-1));
    app().triggerControl().askToDisableTriggers();
    EXPECT_FALSE(triggersOn());
    EXPECT_FALSE(active());
    EXPECT_FALSE(app().triggerControl().reenableTriggersTimer &&
                 app().triggerControl().reenableTriggersTimer->isValid());
    EXPECT_FALSE(reenableOnLaunch());
    EXPECT_EQ(stored(PrefKey::EnableTriggers), platform::Value(0));
}

TEST_F(TriggerDisabling, ATimedDisableEndsAtTheFirstTickAfterItsTime) {
    startHeldTrigger();
    user().answerNextAlert(disableFor(300));
    app().triggerControl().askToDisableTriggers();
    EXPECT_FALSE(triggersOn());
    EXPECT_TRUE(reenableOnLaunch());
    // With 300 seconds, triggers are still off at 299 s and on by 301 s. Re-enabling then clears
    // the launch flag and invalidates its own timer.
    advance(299);
    EXPECT_FALSE(triggersOn());
    advance(2);
    EXPECT_TRUE(triggersOn());
    EXPECT_FALSE(reenableOnLaunch());
    EXPECT_FALSE(app().triggerControl().reenableTriggersTimer->isValid());
    EXPECT_TRUE(active()) << "the trigger holds again";
}

TEST_F(TriggerDisabling, ARememberedAnswerSwitchesOffWithoutAsking) {
    startHeldTrigger();
    // Ticking the suppression box stores the disable choice and its 3600-second delay. Later asks
    // show no alert and disable for the stored delay, and a stored -1 makes the disable
    // indefinite.
    user().answerNextAlert(disableFor(3600, true));
    app().triggerControl().askToDisableTriggers();
    EXPECT_EQ(stored(PrefKey::DisableTriggers), platform::Value(1));
    EXPECT_EQ(stored(PrefKey::ReenableTriggersDelay), platform::Value(3600));
    advance(3601);
    ASSERT_TRUE(triggersOn());
    ASSERT_TRUE(active());

    const auto shown = user().alertsShown().size();
    app().triggerControl().askToDisableTriggers();
    EXPECT_EQ(user().alertsShown().size(), shown);
    EXPECT_FALSE(triggersOn());
    EXPECT_TRUE(reenableOnLaunch());
    advance(3601);
    EXPECT_TRUE(triggersOn());

    store(PrefKey::ReenableTriggersDelay, -1);
    app().triggerControl().askToDisableTriggers();
    EXPECT_FALSE(triggersOn());
    EXPECT_FALSE(app().triggerControl().reenableTriggersTimer->isValid()) << "until switched on by hand";
}

TEST_F(TriggerDisabling, AnUnansweredQuestionForAnAbsentUserSwitchesOffIndefinitely) {
    startHeldTrigger();
    // The user has been idle for 90 seconds and the question goes unanswered for 61, so triggers
    // go off indefinitely and no alert is left current.
    sim().system().inputActivity->setIdleNanoseconds(int64_t{90} * 1'000'000'000);
    user().answerNextAlert(Answer::waiting(61));
    app().triggerControl().askToDisableTriggers();
    EXPECT_FALSE(triggersOn());
    EXPECT_FALSE(active());
    EXPECT_FALSE(reenableOnLaunch());
    EXPECT_EQ(app().alerts().currentAlert, nullptr);
}

TEST_F(TriggerDisabling, NoQuestionWithoutATriggerSession) {
    // In a non-trigger session, asking shows no alert and leaves the session running.
    start(SessionStartIndefinite);
    const auto shown = user().alertsShown().size();
    app().triggerControl().askToDisableTriggers();
    EXPECT_EQ(user().alertsShown().size(), shown);
    EXPECT_TRUE(active());
}

}  // namespace
