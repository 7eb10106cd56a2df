// Scripting on the simulated host: commands reach the controller through the
// platform's scripting bridge, as the host's bus service hands them over.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/Strings.h"
#include "platform/system/ScriptingBridge.h"
#include "platform/ui/Application.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Window.h"

namespace {

using platform::sim::ScriptedUser;
using platform::system::ScriptAnswer;
using platform::system::ScriptCommand;
using Options = std::map<std::string, std::string>;
namespace ui = platform::ui;

// Every refused option set must raise exactly this error text.
constexpr const char* kIllegal = "Illegal parameter type passed from a script: Object type not expected";

// Fixture that hands commands to the simulated scripting bridge; it can return either the
// immediate answer or that answer after the run loop has drained.
class Scripting : public SessionFixture {
protected:
    // The answer as the caller has it; what the command does after that
    // waits for the main loop's next pass.
    ScriptAnswer answerOf(std::string name, std::optional<Options> options = std::nullopt) {
        // The bridge answers without running the main loop, so effects the controller defers are
        // still queued when this returns.
        return sim().scripting->perform(ScriptCommand{std::move(name), std::move(options)});
    }
    // The answer, and what the command does after it done.
    ScriptAnswer perform(std::string name, std::optional<Options> options = std::nullopt) {
        ScriptAnswer answer = answerOf(std::move(name), std::move(options));
        // Draining the loop lets the deferred effects happen before the test reads any state.
        sim().runLoop->runUntilIdle();
        return answer;
    }
    // b and i build the answer variant, so expected values compare directly with
    // ScriptAnswer::value.
    static std::variant<bool, int32_t> b(bool value) { return value; }
    static std::variant<bool, int32_t> i(int32_t value) { return value; }
    std::string localized(std::string_view key) const { return sim().strings->localized(key); }
    // The picture window of "give molecule" while it exists.
    ui::Window* molecule() const {
        // Searches the application's windows by the identifier "molecule"; after the window closes
        // the result is null.
        for (ui::Window* window : sim().application->windows()) {
            if (window->identifier == "molecule") return window;
        }
        return nullptr;
    }
    bool moleculeShown() const { return molecule() != nullptr && molecule()->isVisible(); }
};

TEST_F(Scripting, EveryCommandNameActsAndAnswers) {
    struct Case {
        const char* name;
        std::variant<bool, int32_t> answer;
        std::function<bool()> effect;
    };
    // Cases run in order against one application, so queries are checked both before and after the
    // commands that change them: "closed display mode enabled" answers false first and true after
    // the enable. The enable command turns the allowSleep box off. Unknown names answer true and
    // change nothing.
    const std::vector<Case> cases{
        {"session is active", b(false), {}},
        {"display sleep allowed", b(false), {}},
        {"screen saver allowed", b(false), {}},
        {"closed display mode enabled", b(false), {}},  // "Allow Closed-Display Sleep" is on
        {"session time remaining", i(-3), {}},
        {"session is Trigger", b(false), {}},
        {"Rizor Avude is enabled", b(false), {}},
        {"allow display sleep", b(true), [this] { return app().general().controls.allowDisplaySleep->state() == 1; }},
        {"prevent display sleep", b(true), [this] { return app().general().controls.allowDisplaySleep->state() == 0; }},
        {"allow screen saver", b(true), [this] { return app().screenSaver().allowBox->state() == 1; }},
        {"prevent screen saver", b(true), [this] { return app().screenSaver().allowBox->state() == 0; }},
        {"enable closed display mode", b(true),
         [this] { return app().closedDisplay().controls.allowSleep->state() == 0; }},
        {"closed display mode enabled", b(true), {}},
        {"disable closed display mode", b(true),
         [this] { return app().closedDisplay().controls.allowSleep->state() == 1; }},
        {"disable Triggers", b(true),
         [this] { return !app().triggerControl().triggerTimer || !app().triggerControl().triggerTimer->isValid(); }},
        {"enable Triggers", b(true),
         [this] { return app().triggerControl().triggerTimer && app().triggerControl().triggerTimer->isValid(); }},
        {"Triggers are enabled", b(true), {}},
        {"enable Rizor Avude", b(true), [this] { return app().rizorAvude().enableBox->state() == 1; }},
        {"Rizor Avude is enabled", b(true), {}},
        {"disable Rizor Avude", b(true), [this] { return app().rizorAvude().enableBox->state() == 0; }},
        {"give molecule", b(true), [this] { return moleculeShown(); }},
        {"start new session", b(true), [this] { return active(); }},
        {"session is active", b(true), {}},
        {"session time remaining", i(static_cast<int32_t>(0)), {}},  // the default duration: indefinitely
        {"end session", b(true), [this] { return !active(); }},
        {"no such command", b(true), [this] { return !active(); }},
        {"Session Is Active", b(true), {}},  // names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command is drained before its effect is read, so deferred work counts.
        const ScriptAnswer answer = perform(c.name);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(answer.value, c.answer);
        if (c.effect) {
            EXPECT_TRUE(c.effect());
        }
    }
}

TEST_F(Scripting, StartNewSessionOptionsGiveTheirDurationsAndDisplaySleep) {
    struct Case {
        Options options;
        int64_t seconds;
        bool displayMaySleep;
    };
    // Seconds are duration times interval: 30×60 = 1800, 2×3600 = 7200, 45×1 = 45, and 0 means
    // indefinite. displaySleepAllowed accepts true, false, yes and no.
    const std::vector<Case> cases{
        {{{"duration", "30"}, {"interval", "60"}, {"displaySleepAllowed", "false"}}, 1800, false},
        {{{"duration", "2"}, {"interval", "3600"}, {"displaySleepAllowed", "yes"}}, 7200, true},
        {{{"duration", "45"}, {"interval", "1"}, {"displaySleepAllowed", "no"}}, 45, false},
        {{{"duration", "0"}, {"interval", "0"}, {"displaySleepAllowed", "no"}}, 0, false},  // indefinite
        {{{"duration", "2147483647"}, {"interval", "1"}, {"displaySleepAllowed", "true"}}, 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each start replaces the session left by the previous case, so every case reads its own
        // duration.
        EXPECT_EQ(perform("start new session", c.options).value, b(true));
        ASSERT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), c.seconds);
        EXPECT_EQ(session().returnCanDisplaySleep(), c.displayMaySleep);
        // Read in the menu beside "Started by hand".
        EXPECT_EQ(session().activationReason(), std::optional<std::string>("Started by a script"));
        EXPECT_EQ(perform("session time remaining").value, i(static_cast<int32_t>(c.seconds)));
    }
    // The second case allows display sleep and follows a session that held a display assertion, so
    // the assertion is logged as removed.
    EXPECT_TRUE(logged("Found active display assertion but the script specified no display assertion, removing "
                       "active assertion."));
}

TEST_F(Scripting, WithoutARecordTheDefaultsApply) {
    // Tag 900 in the default duration menu and the display sleep preference are the values a start
    // without a record must take.
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, 900));
    app().general().allowDisplaySleep.set(true);
    perform("start new session");
    EXPECT_TRUE(logged("NO AS OPTIONS PROVIDED"));
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 900);
    EXPECT_TRUE(session().returnCanDisplaySleep());
}

TEST_F(Scripting, BadOptionsRaiseTheErrorAndLeaveTheSessionAlone) {
    struct Case {
        Options options;
        const char* logLine;
    };
    // A non-integer duration, a negative interval, a missing or unknown display sleep value, and
    // an overlong value or key are each refused.
    const std::vector<Case> cases{
        {{{"duration", "1.5"}, {"interval", "60"}, {"displaySleepAllowed", "no"}}, "duration passed is not an integer"},
        {{{"duration", "10"}, {"interval", "-60"}, {"displaySleepAllowed", "no"}}, "interval passed is not an integer"},
        {{{"duration", "10"}, {"interval", "60"}}, "displaysleep passed is not a bool"},
        {{{"duration", "10"}, {"interval", "60"}, {"displaySleepAllowed", "maybe"}}, "displaysleep passed is not a bool"},
        // Digits or not, a value past 4096 bytes is refused before it is read.
        {{{"duration", std::string(4097, '1')}, {"displaySleepAllowed", "no"}}, "option passed is too long"},
        {{{std::string(4097, 'k'), "1"}, {"displaySleepAllowed", "no"}}, "option passed is too long"},
    };
    // A 600-second session that every refused call must leave untouched.
    start(600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // The log is cleared so that each logged check sees only this case's lines.
        sim().log->clear();
        const ScriptAnswer answer = perform("start new session", c.options);
        EXPECT_EQ(answer.error, std::optional<std::string>(kIllegal));
        EXPECT_TRUE(logged(c.logLine));
        // The record's line quotes at most the first 100 characters of a value.
        for (const auto& line : sim().log->lines()) EXPECT_LT(line.size(), 300u);
        EXPECT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), 600);
    }
}

TEST_F(Scripting, DurationsThatMakeNoSessionAnswerFirstThenShowTheAlertAndChangeNothing) {
    // These options parse but give no usable session: a zero duration, a zero interval, or too
    // many seconds; for example 35791395×60 = 2147483700, just past 2147483647.
    const std::vector<Options> cases{
        {{"duration", "0"}, {"displaySleepAllowed", "no"}},                   // the interval taken as 60
        {{"duration", "5"}, {"interval", "0"}, {"displaySleepAllowed", "no"}},
        // Forty digits, and seconds past the largest signed 32-bit number.
        {{"duration", std::string(40, '9')}, {"interval", "60"}, {"displaySleepAllowed", "no"}},
        {{"duration", "2147483648"}, {"interval", "1"}, {"displaySleepAllowed", "no"}},
        {{"duration", "35791395"}, {"interval", "60"}, {"displaySleepAllowed", "no"}},
        {{"duration", "5"}, {"interval", std::string(30, '9')}, {"displaySleepAllowed", "no"}},
    };
    start(600);
    for (const Options& options : cases) {
        SCOPED_TRACE(options.at("duration"));
        sim().log->clear();
        // The alert that this refusal shows is answered by pressing its first button.
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        const size_t shownBefore = user().alertsShown().size();
        // answerOf does not drain the loop, so the caller gets true before anything is refused.
        EXPECT_EQ(answerOf("start new session", options).value, b(true));
        // The script has its answer before anyone sees the alert.
        EXPECT_EQ(user().alertsShown().size(), shownBefore);
        // Only after draining is the refusal logged and its alert shown.
        sim().runLoop->runUntilIdle();
        EXPECT_TRUE(logged("Could not interpret the script's session options, taking no action."));
        ASSERT_EQ(user().alertsShown().size(), shownBefore + 1);
        EXPECT_EQ(user().alertsShown().back()->messageText(), localized("alert_applescript_fail_title"));
        EXPECT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), 600);
    }
}

// A start on a low battery raises the question whether to end the session:
// the script has its answer before the question is asked, with or without
// options; a query that comes meanwhile sees the session started.
TEST_F(Scripting, AStartIsAnsweredBeforeTheQuestionItRaises) {
    // Battery at 15, below the threshold of 20, with ending on low battery and asking first both
    // turned on.
    sim().system().powerSources->setBattery(15, false);
    app().lowBattery().threshold.set(20);
    app().lowBattery().endOnLowBattery.set(true);
    app().lowBattery().askFirst.set(true);
    app().lowBattery().followRule();
    const std::vector<std::optional<Options>> starts{
        std::nullopt, Options{{"duration", "30"}, {"interval", "60"}, {"displaySleepAllowed", "no"}}};
    for (const auto& options : starts) {
        SCOPED_TRACE(options ? "with options" : "without options");
        app().lowBattery().stillAsking = true;
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(1));  // go on with the session
        const size_t asked = user().alertsShown().size();
        // The start answers true without draining, and no alert has been shown yet.
        EXPECT_EQ(answerOf("start new session", options).value, b(true));
        EXPECT_EQ(user().alertsShown().size(), asked) << "the answer waited for the question";
        // Draining shows the low-battery question, and pressing its second button keeps the
        // session running.
        sim().runLoop->runUntilIdle();
        EXPECT_EQ(user().alertsShown().size(), asked + 1);
        EXPECT_TRUE(active());
    }
    // After a kill, a start followed at once by a query, with no drain between them, must already
    // report the session active.
    app().sessions().killSession();
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(1));
    EXPECT_EQ(answerOf("start new session").value, b(true));
    EXPECT_EQ(answerOf("session is active").value, b(true));
}

TEST_F(Scripting, ManyRefusedCallsShowOneAlertAtATime) {
    const Options refused{{"duration", "0"}, {"displaySleepAllowed", "no"}};
    // More refused calls come while the alert is on screen: they are answered
    // at once and add no alert.
    int answeredMeanwhile = 0;
    ScriptedUser::AlertAnswer answer = ScriptedUser::AlertAnswer::pressing(0);
    // prepare runs while the first alert is on screen: five further refused calls, each drained,
    // must answer true and add no alert.
    answer.prepare = [&](ui::Alert&) {
        for (int call = 0; call < 5; ++call) answeredMeanwhile += perform("start new session", refused).value == b(true);
        sim().runLoop->runUntilIdle();
    };
    user().answerNextAlert(answer);
    // Ten refusals are queued before any draining, yet only one alert appears.
    for (int call = 0; call < 10; ++call) EXPECT_EQ(answerOf("start new session", refused).value, b(true));
    sim().runLoop->runUntilIdle();
    EXPECT_EQ(answeredMeanwhile, 5);
    EXPECT_EQ(user().alertsShown().size(), 1u);
    // Modal depth back at zero shows that the alert's modal loop ended.
    EXPECT_EQ(sim().runLoop->modalDepth(), 0u);

    // Once it is answered, the next refusal shows it again.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    // With the first alert answered, a new refusal shows a second one.
    perform("start new session", refused);
    sim().runLoop->runUntilIdle();
    EXPECT_EQ(user().alertsShown().size(), 2u);
}

TEST_F(Scripting, TimeRemainingCodes) {
    startTrigger(false);
    // Codes: -1 for a trigger session, -2 for a session until a clock time, -3 for no session, 0
    // for an indefinite one.
    EXPECT_EQ(perform("session time remaining").value, i(-1));
    EXPECT_EQ(perform("session is Trigger").value, b(true));
    app().sessions().killSession();
    // The trigger flag is cleared so the next session is not also read as a trigger session.
    session().setTrigger(false);

    app().sessions().startUntilClockSession(platform::Date{now().seconds + 3600});
    EXPECT_EQ(perform("session time remaining").value, i(-2));
    app().sessions().killSession();

    EXPECT_EQ(perform("session time remaining").value, i(-3));
    start(SessionStartIndefinite);
    EXPECT_EQ(perform("session time remaining").value, i(0));
    // A countdown longer than the answer can hold never wraps into a code.
    session().setTimeRemaining(std::numeric_limits<int64_t>::max() / 4);
    // max/4 seconds is far beyond int32, so the answer is clamped to 2147483647 rather than
    // wrapping into a negative code.
    EXPECT_EQ(perform("session time remaining").value, i(std::numeric_limits<int32_t>::max()));
}

TEST_F(Scripting, SessionTogglesActOnTheRunningSession) {
    start(600);
    // The 600-second session starts with display sleep prevented.
    ASSERT_FALSE(session().returnCanDisplaySleep());
    EXPECT_EQ(perform("display sleep allowed").value, b(false));
    perform("allow display sleep");
    EXPECT_TRUE(session().returnCanDisplaySleep());
    perform("allow display sleep");  // already allowed: nothing changes
    EXPECT_TRUE(session().returnCanDisplaySleep());
    perform("prevent display sleep");
    EXPECT_FALSE(session().returnCanDisplaySleep());

    // The screen saver pair is checked through the query command rather than through the session.
    perform("allow screen saver");
    EXPECT_EQ(perform("screen saver allowed").value, b(true));
    perform("prevent screen saver");
    EXPECT_EQ(perform("screen saver allowed").value, b(false));
}

// Fixture that skips launching in setup, so a test can set the hardware first and then call
// launch.
class ScriptingOnADesktop : public Scripting {
protected:
    bool launchesInSetUp() const override { return false; }
};

TEST_F(ScriptingOnADesktop, ClosedDisplayCommandsDoNothingWithoutALid) {
    // With no lid, the closed display commands still answer true but change nothing.
    setLaptop(false);
    launch();
    const int before = app().closedDisplay().controls.allowSleep->state();
    EXPECT_EQ(perform("enable closed display mode").value, b(true));
    EXPECT_EQ(perform("disable closed display mode").value, b(true));
    EXPECT_EQ(app().closedDisplay().controls.allowSleep->state(), before);
    // The query answers false on a machine with no lid.
    EXPECT_EQ(perform("closed display mode enabled").value, b(false));
}

TEST_F(Scripting, GiveMoleculeChangesColourAtMostThreeTimesASecondAndCloses) {
    perform("give molecule");
    ASSERT_TRUE(moleculeShown());
    // The first colour counts as a change at the moment the window opens.
    std::vector<double> changes{now().seconds};  // the first colour at once
    platform::graphics::Color last = molecule()->backgroundColor();
    // Samples every 10 ms until the window closes, recording the time of each colour change.
    while (moleculeShown()) {
        advance(0.01);
        if (moleculeShown() && !(molecule()->backgroundColor() == last)) {
            changes.push_back(now().seconds);
            last = molecule()->backgroundColor();
        }
    }
    // The window closes about two seconds after it opened.
    EXPECT_NEAR(now().seconds - changes.front(), 2.0, 0.02);
    ASSERT_GE(changes.size(), 4u);
    for (std::size_t k = 3; k < changes.size(); ++k) {
        // Changes three apart being more than a second apart means no second holds four changes.
        EXPECT_GT(changes[k] - changes[k - 3], 1.0);  // never four changes within a second
    }

    // Reduce Motion: the picture without flashing.
    app().general().reduceMotion.set(true);
    perform("give molecule");
    ASSERT_TRUE(moleculeShown());
    const auto colour = molecule()->backgroundColor();
    advance(1.9);
    ASSERT_TRUE(moleculeShown());
    EXPECT_TRUE(molecule()->backgroundColor() == colour);
    advance(0.2);
    EXPECT_FALSE(moleculeShown());
}

}  // namespace
