// Closed-display mode: the one decision, the lid listener, the warning tone
// with its schedule and volume, and the allow-sleep checkboxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "features/closed_display/ClosedDisplay.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimLidMessages.h"
#include "platform/sim/SimOutputVolume.h"
#include "platform/system/LidMessages.h"
#include "platform/ui/SoundPlayer.h"
#include "tests/app/SessionFixture.h"
#include "interface/triggers/TriggersPane.h"
#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"

namespace {

namespace ControlState = platform::ui::ControlState;

// Adds lid helpers to SessionFixture. They post through the simulated lid messages and then drain
// the run loop, because the app handles the change as a separate main-thread task. tones counts
// the played sounds whose name contains CDM_Warning_Tone.
class ClosedDisplay : public SessionFixture {
protected:
    bool modeOn() const { return session().cdmEnabled(); }
    void closeLid() const {
        sim().system().lidMessages->closeLid();
        sim().runLoop->runUntilIdle();
    }
    void openLid() const {
        sim().system().lidMessages->openLid();
        sim().runLoop->runUntilIdle();
    }
    std::size_t tones() const {
        const auto& played = sim().sounds->playbacks();
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [](const auto& playback) {
            return playback.name.find("CDM_Warning_Tone") != std::string::npos;
        }));
    }
    // A single-use session kept awake with the lid closed, the tone on.
    void toneSession(bool repeat, int64_t interval) {
        app().closedDisplay().allowSleep.set(false);
        app().closedDisplay().playTone.set(true);
        app().closedDisplay().repeatTone.set(repeat);
        app().closedDisplay().repeatInterval.set(interval);
        start(SessionStartIndefinite);
        ASSERT_TRUE(modeOn());
        advance(0.2);  // the tone shares the start sound's debounce
    }
};

TEST_F(ClosedDisplay, TheDecisionTakesTheFirstSourceThatApplies) {
    enum Session { None, Single, Trigger };
    struct Case {
        const char* what;
        Session session;
        bool override;
        bool overrideAllows;
        bool triggerAllows;
        int preference;
        bool mode;
    };
    const Case cases[] = {
        {"no session, whatever the settings", None, true, false, false, ControlState::Off, false},
        {"single-use, preference allows", Single, false, false, false, ControlState::On, false},
        {"single-use, preference forbids", Single, false, false, false, ControlState::Off, true},
        {"single-use, mixed preference allows", Single, false, false, false, ControlState::Mixed, false},
        {"single-use, override forbids", Single, true, false, true, ControlState::On, true},
        {"single-use, override allows", Single, true, true, false, ControlState::Off, false},
        {"Trigger, trigger allows", Trigger, false, false, true, ControlState::Off, false},
        {"Trigger, trigger forbids", Trigger, false, false, false, ControlState::On, true},
        {"Trigger, override allows", Trigger, true, true, false, ControlState::Off, false},
        {"Trigger, override forbids", Trigger, true, false, true, ControlState::On, true},
    };
    // Each case starts clean. It kills the session, sets the preference and the trigger, starts
    // the session, sets the menu override only after the start, and then forces a decision.
    for (const Case& c : cases) {
        app().sessions().killSession();
        // Mixed counts as allowing, because only Off sets allowSleep to false.
        app().closedDisplay().allowSleep.set(c.preference != ControlState::Off);
        app().closedDisplay().triggerAllowsSleep = c.triggerAllows;
        if (c.session == Single) start(SessionStartIndefinite);
        if (c.session == Trigger) startTrigger(false);
        app().closedDisplay().menuAllowsSleep = c.override ? std::optional<bool>(c.overrideAllows) : std::nullopt;
        app().closedDisplayControl().manageClosedDisplayMode();
        EXPECT_EQ(modeOn(), c.mode) << c.what;
        // The decision must show on the session and on the simulated hardware switch.
        EXPECT_EQ(sim().system().closedDisplaySwitch->isOn(), c.mode) << c.what;
        if (c.session != None) {
            // The menu item reads On when sleep is allowed, which is when the mode is off.
            EXPECT_EQ(app().status().csMenu_AllowClsdDispSleep->state(), c.mode ? ControlState::Off : ControlState::On)
                << c.what;
        }
    }
}

// Without a session, closing the lid records displayClosed and locks the screen once. No tone
// sounds in 700 s even though the repeat timer is running.
TEST_F(ClosedDisplay, ClosingTheLidWithoutASessionSoundsNothingButStillLocks) {
    ASSERT_TRUE(app().closedDisplayControl().setupLidStateNotification());
    app().closedDisplay().playTone.set(true);
    app().closedDisplay().repeatTone.set(true);
    app().closedDisplay().lockOnClose.set(true);
    closeLid();
    EXPECT_TRUE(app().closedDisplay().displayClosed);
    EXPECT_FALSE(modeOn());
    advance(700);
    EXPECT_EQ(tones(), 0u);
    EXPECT_TRUE(app().closedDisplay().toneAllowed);
    EXPECT_TRUE(app().closedDisplay().toneRepeating()) << "the repeat timer runs and each tick does nothing";
    EXPECT_EQ(sim().system().loginSession->record().count("lockScreen"), 1u);

    // An external display on the adapter: no lock.
    openLid();
    sim().system().displays->setScreens({{1, true, false}, {2, false, false}});
    closeLid();
    // The count stays at 1, so the second close locked nothing.
    EXPECT_EQ(sim().system().loginSession->record().count("lockScreen"), 1u);
}

// With a 30 s interval, the tone sounds at close and the tick at 30 s is silent. The tick at 60 s
// sounds, the one at 90 s is silent again, and the one at 120 s sounds, so tones come every 60 s.
TEST_F(ClosedDisplay, ARepeatedToneSoundsAtMostOnceEvery59Seconds) {
    toneSession(true, 30);
    closeLid();
    EXPECT_EQ(tones(), 1u);
    advance(30);
    EXPECT_EQ(tones(), 1u) << "the tick at 30 s is inside the silence";
    advance(30);
    EXPECT_EQ(tones(), 2u);
    advance(60);
    EXPECT_EQ(tones(), 3u);

    // Opening the lid stops the repeats and starts the grace period.
    const auto decisions = logCount("Evaluating the need to enable or disable closed-display mode...");
    openLid();
    EXPECT_FALSE(app().closedDisplay().toneRepeating());
    EXPECT_TRUE(app().closedDisplay().displayJustOpened);
    EXPECT_EQ(logCount("Evaluating the need to enable or disable closed-display mode..."), decisions);
    // The just-opened flag still holds 58 s after opening and has cleared by 59 s.
    advance(58);
    EXPECT_TRUE(app().closedDisplay().displayJustOpened);
    advance(1);
    EXPECT_FALSE(app().closedDisplay().displayJustOpened);
    EXPECT_EQ(tones(), 3u);
}

TEST_F(ClosedDisplay, TheToneAtItsOwnVolumePutsTheOutputBackTwoSecondsLater) {
    auto& output = *sim().system().outputVolume;
    // The output starts muted at 0.8. The tone unmutes it and sets 0.05 for a tone volume of 5.
    // Two seconds later the level goes back to 0.8 and the output is muted again.
    output.setState(true, 0.8f);
    app().closedDisplay().adjustVolume.set(true);
    app().closedDisplay().toneVolume.set(5);
    toneSession(false, 300);
    closeLid();
    EXPECT_EQ(tones(), 1u);
    EXPECT_EQ(output.record().calls(), (std::vector<std::string>{"mute 0", "volume 0.050000"}));
    advance(2);
    EXPECT_EQ(output.record().calls(),
              (std::vector<std::string>{"mute 0", "volume 0.050000", "volume 0.800000", "mute 1"}));
    EXPECT_TRUE(output.muted());
}

TEST_F(ClosedDisplay, QuittingWithARestorePendingRestoresTheVolume) {
    auto& output = *sim().system().outputVolume;
    // The output starts unmuted at 0.3, and termination 1 s after the tone falls inside the 2 s
    // restore window.
    output.setState(false, 0.3f);
    app().closedDisplay().adjustVolume.set(true);
    app().closedDisplay().toneVolume.set(5);
    toneSession(false, 300);
    closeLid();
    advance(1);
    controller().applicationWillTerminate();
    EXPECT_FLOAT_EQ(output.level(), 0.3f);
    // Quitting restores the level and the unmuted state at once. The call count taken afterwards
    // then catches any later restore call.
    EXPECT_FALSE(output.muted());
    const auto calls = output.record().calls().size();
    advance(5);
    EXPECT_EQ(output.record().calls().size(), calls) << "the delayed restore no longer runs";
}

TEST_F(ClosedDisplay, OtherRootDomainMessagesChangeNothing) {
    // The first message is drained before the check, so displayClosed staying false shows the
    // message was ignored, not merely pending.
    sim().system().lidMessages->send(0xE0000280u, 1);  // a sleep message
    sim().runLoop->runUntilIdle();
    EXPECT_FALSE(app().closedDisplay().displayClosed);
    sim().system().lidMessages->closeLid();
    EXPECT_FALSE(app().closedDisplay().displayClosed) << "the change reaches the main thread as a task of its own";
    sim().runLoop->runUntilIdle();
    EXPECT_TRUE(app().closedDisplay().displayClosed);
}

// Three parts. In a single-use session, the allow-sleep box clears the menu override and drives
// the mode. In a Trigger session, clicking the box leaves the trigger's decision standing and
// shows an alert. The Trigger pane's own allow box warns only once over two toggles.
TEST_F(ClosedDisplay, ThePreferenceBoxReachesASingleUseSessionButNotATriggerSession) {
    start(SessionStartIndefinite);
    app().closedDisplay().menuAllowsSleep = false;
    app().closedDisplayControl().manageClosedDisplayMode();
    ASSERT_TRUE(modeOn());
    ASSERT_TRUE(user().click(*app().closedDisplay().controls.allowSleep));  // on -> off
    EXPECT_FALSE(app().closedDisplay().menuAllowsSleep.has_value()) << "the click clears the override";
    // The first click turns the preference off while the override already had the mode on, so the
    // controller logs that the mode is already enabled.
    EXPECT_TRUE(logged("CDM is already enabled. Not sure what happened here."));
    ASSERT_TRUE(user().click(*app().closedDisplay().controls.allowSleep));  // off -> on
    EXPECT_FALSE(modeOn());

    app().sessions().killSession();
    app().closedDisplay().triggerAllowsSleep = true;
    startTrigger(false);
    app().closedDisplayControl().manageClosedDisplayMode();
    // Alerts are counted before the click so that alerts shown earlier in the test do not matter.
    const auto alertsBefore = user().alertsShown().size();
    ASSERT_TRUE(user().click(*app().closedDisplay().controls.allowSleep));  // on -> off: disagrees with the session
    EXPECT_FALSE(modeOn());
    ASSERT_EQ(user().alertsShown().size(), alertsBefore + 1);
    EXPECT_EQ(user().alertsShown().back()->messageText(), "This session was started by a Trigger");

    app().sessions().killSession();
    watchRuns();
    // watchRuns comes first so that both clicks are recorded, and the count taken before them
    // isolates the clicks' own runs.
    const auto warnings = runs("warnAboutClosedDisplaySleep");
    ASSERT_TRUE(user().click(*app().triggers().trigger_AllowClosedDisplaySleep));
    ASSERT_TRUE(user().click(*app().triggers().trigger_AllowClosedDisplaySleep));
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), warnings + 1) << "only switching it off warns";
}

}  // namespace
