/*
 * Checks the windows' auto-dismissing question against the idle time the input system reports. The
 * question closes and performs its default action only when the person has been away a minute. Its
 * timer runs only while the question is up, and it samples the idle time at each tick. With nobody
 * attended, the default is taken at once without showing anything. A new question replaces an old
 * one without running the old one's action. The closed-display warning remembers its checkbox, and
 * resetting warnings clears that along with the other stored answers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/PreferenceKeys.h"
#include "features/low_battery/LowBattery.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserNotificationCenter.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

namespace ui = platform::ui;
using platform::sim::ScriptedUser;
using Answer = ScriptedUser::AlertAnswer;

// Each test starts from the session fixture; sessions are started and killed inside the tests that
// need them.
class AlertAutoDismissal : public SessionFixture {
protected:
    // The idle time the input system reports, in the units the program counts as seconds.
    void setIdle(std::optional<int64_t> seconds) {
        // The input system counts in nanoseconds, so 60 seconds becomes 60'000'000'000; an empty
        // optional passes through as an unreadable idle time.
        sim().system().inputActivity->setIdleNanoseconds(
            seconds ? std::optional<int64_t>(*seconds * 1'000'000'000) : std::nullopt);
    }
    // A two-button question whose default action, when given, is the name of what auto-dismissal
    // performs; with none, closing it performs nothing.
    platform::Ref<KorvAlert> question(std::optional<std::string> action) {
        auto alert = std::make_shared<KorvAlert>(*sim().application);
        alert->setAlertDefaultAction(std::move(action));
        alert->addButtonWithTitle("Yes");
        alert->addButtonWithTitle("No");
        return alert;
    }
};

TEST_F(AlertAutoDismissal, OnlyAnAbsentUserHasTheQuestionClosedAndItsActionPerformed) {
    struct Case {
        std::optional<int64_t> idle;
        bool closes;
    };
    // An unreadable idle time counts as someone at the keyboard; a minute away closes.
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{59, false}, Case{60, true}, Case{600, true}}) {
        SCOPED_TRACE(c.idle ? std::to_string(*c.idle) : "unreadable");
        start(SessionStartIndefinite);
        setIdle(c.idle);
        user().answerNextAlert(Answer::waiting(61));
        const int64_t response = app().windows().runAutoDismissableAlert(question("End Session For Low Battery"));
        // Either way the run returns abort, because the scripted user never presses a button
        // within the wait.
        EXPECT_EQ(response, platform::kModalResponseAbort);
        EXPECT_EQ(active(), !c.closes);
        EXPECT_EQ(session().endedForLowBattery(), c.closes);
        EXPECT_EQ(app().alerts().currentAlert == nullptr, c.closes) << "only a closed alert is forgotten";
        // The session and its low-battery flag are reset so each case starts from the same state.
        app().sessions().killSession();
        session().setEndedForLowBattery(false);
    }
}

TEST_F(AlertAutoDismissal, TheIdleTimeIsSampledAfreshAtEachTick) {
    // Nothing samples the idle time while no session runs: the tick reads it itself.
    user().answerNextAlert(Answer::waiting(130));
    // At 0 seconds idle nothing closes. The idle time is raised to 120 at 30 seconds, inside the
    // modal loop the question runs in, so a later tick must read the new value to close it before
    // the 130-second answer.
    sim().runLoop->performAfterDelay(30, [this] { setIdle(120); }, platform::RunLoopMode::ModalPanel);
    setIdle(0);
    const auto alert = question(std::nullopt);
    app().windows().runAutoDismissableAlert(alert);
    EXPECT_EQ(app().alerts().currentAlert, nullptr);
    EXPECT_FALSE(alert->showsSuppressionButton());
    EXPECT_FALSE(app().alerts().alertTimer->isValid());
}

TEST_F(AlertAutoDismissal, TheTimerTicksOnlyWhileTheQuestionIsUp) {
    setIdle(600);
    user().answerNextAlert(Answer::pressing(1, 10));
    app().windows().runAutoDismissableAlert(question("Disable Triggers"));
    // Once answered the timer is stopped, yet the alert object is kept as the current one.
    EXPECT_FALSE(app().alerts().alertTimer->isValid());
    ASSERT_NE(app().alerts().currentAlert, nullptr) << "an answered question stays referenced";
    app().triggers().enabled.set(true);
    // Triggers are turned on again and three minutes pass outside the modal loop; had the timer
    // ticked with 600 seconds idle, its Disable Triggers action would have switched the box off.
    advance(180);
    EXPECT_TRUE(app().triggers().enableBox->state() == ui::ControlState::On) << "no tick in the normal loop";
}

TEST_F(AlertAutoDismissal, TheLowBatteryActionNotifiesWhenAutomaticEndsAreAnnounced) {
    start(SessionStartIndefinite);
    setIdle(100);
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    app().lowBattery().threshold.set(20);
    user().answerNextAlert(Answer::waiting(61));
    app().windows().runAutoDismissableAlert(question("End Session For Low Battery"));
    const auto& history = sim().userNotifications->history();
    ASSERT_FALSE(history.empty());
    // The notification's subtitle carries the threshold, here 20, formatted into the localized
    // text.
    EXPECT_EQ(history.back().title, sim().strings->localized("generic_sess_end_1"));
    EXPECT_EQ(history.back().subtitle,
              platform::format(sim().strings->localized("notif_batt_charge_low"), {int64_t{20}}));
}

// Without a screen nobody answers: the low-battery question must not keep
// the session going, as cancelling it would.
TEST_F(AlertAutoDismissal, WithNobodyToAnswerAQuestionTakesItsDefaultAtOnce) {
    // Marks the application as having nobody at the screen, so no alert can be put up.
    sim().application->setAttended(false);
    struct Case {
        const char* action;
        bool sessionEnds;
        bool triggersOff;
    };
    for (const Case c : {Case{"End Session For Low Battery", true, false}, Case{"Disable Triggers", false, true}}) {
        SCOPED_TRACE(c.action);
        start(SessionStartIndefinite);
        app().triggers().enabled.set(true);
        // Zero idle would normally keep the question open, which shows the default is taken
        // without waiting.
        setIdle(0);  // no idle minute to wait for
        const auto shown = user().alertsShown().size();
        EXPECT_EQ(app().windows().runAutoDismissableAlert(question(c.action)), platform::kModalResponseAbort);
        EXPECT_EQ(user().alertsShown().size(), shown) << "never put up";
        EXPECT_EQ(active(), !c.sessionEnds);
        EXPECT_EQ(app().triggers().enableBox->state() == ui::ControlState::Off, c.triggersOff);
        EXPECT_EQ(app().alerts().currentAlert, nullptr);
        if (active()) app().sessions().killSession();
    }
    EXPECT_TRUE(logged("An alert nobody can answer took its default answer: "));
}

TEST_F(AlertAutoDismissal, ANewQuestionClosesTheOldOneWithoutItsAction) {
    app().triggers().enabled.set(true);
    // An old question with an action is planted as the current one before the new question runs.
    app().alerts().currentAlert = question("Disable Triggers");
    user().answerNextAlert(Answer::pressing(0));
    app().windows().runAutoDismissableAlert(question(std::nullopt));
    // The box is still on, so replacing the old question did not perform its Disable Triggers
    // action.
    EXPECT_EQ(app().triggers().enableBox->state(), ui::ControlState::On);
}

// --- The closed-display warning and the reset of warnings -----------------------------------------

TEST_F(AlertAutoDismissal, TheClosedDisplayWarningRemembersItsCheckbox) {
    const auto shown = user().alertsShown().size();
    // The third argument ticks the alert's checkbox, which is what stores the suppression flag
    // checked below.
    user().answerNextAlert(Answer::pressing(1, 0, true));
    app().windows().warnAboutClosedDisplaySleep();
    ASSERT_EQ(user().alertsShown().size(), shown + 1);
    EXPECT_EQ(user().alertsShown().back()->alertStyle(), ui::AlertStyle::Critical);
    ASSERT_FALSE(sim().workspace->openRequests().empty());
    EXPECT_EQ(sim().workspace->openRequests().back().target, "https://korvane.app/companion")
        << "the second button opens the companion's page";
    EXPECT_EQ(stored(PrefKey::SuppressClosedDisplayWarning), platform::Value(true));

    // Suppressed now, the second warning shows no alert.
    app().windows().warnAboutClosedDisplaySleep();
    EXPECT_EQ(user().alertsShown().size(), shown + 1);

    store(PrefKey::DisableTriggers, 1);
    user().answerNextAlert(Answer::pressing(0));
    // Resetting asks for confirmation; the scripted answer agrees. It then clears the stored
    // trigger choice, unsuppresses the warning and brings back the welcome window.
    app().windows().resetAllWarnings(&app());
    EXPECT_FALSE(defaults().contains(PrefKey::DisableTriggers));
    EXPECT_EQ(stored(PrefKey::SuppressClosedDisplayWarning), platform::Value(false));
    EXPECT_EQ(stored(PrefKey::ShowWelcomeWindow), platform::Value(true));
    EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("warn_diag_reset_conf_title"));
}

}  // namespace
