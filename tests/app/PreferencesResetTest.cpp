// Resetting all preferences: asked on a sheet of the preferences window;
// confirmed, the store is emptied, saving is blocked and the program is
// started again with an argument vector.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "tests/app/AppFixture.h"

using platform::Value;
namespace ui = platform::ui;

namespace {

// The programs started to run on their own (the relaunch), not run to completion.
std::vector<platform::sim::ScriptedProcessRunner::Call> detachedCalls(platform::sim::ScriptedProcessRunner& runner) {
    auto calls = runner.calls();
    std::erase_if(calls, [](const auto& call) { return !call.detached; });
    return calls;
}

const std::vector<std::string> kRelaunchAfterReset{"/bin/sh", "-c", "sleep \"$1\" && exec \"$2\" --restart", "korvane-relaunch", "1",
                                         "/opt/korvane/bin/korvane"};

// What the quit sequence writes into the emptied store: the two lists and the
// closed-display mode's state as the session end left it.
const std::vector<std::string> kAfterQuit{"Rizor Avude Data", "Trigger Data", "cdmEnabled"};

class PreferencesReset : public AppFixtureBeforeLaunch {
protected:
    void SetUp() override {
        AppFixtureBeforeLaunch::SetUp();
        store("Icon Style", 4);
        store("Allow Display Sleep", 1);
        store("StartStopHotkey", Value::dictionary({{"keyCode", 7}}));
        store("Trigger Data", Value::array({Value::dictionary({{"Name", "Office"}})}));
        store("Rizor Avude Data", Value::array({Value::dictionary({{"Name", "Backup"}})}));
        launch();
        app().triggers().triggers_ArrayController->setContent({Value::dictionary({{"Name", "Office"}})});
        app().rizorAvude().drives->setContent({Value::dictionary({{"Name", "Backup"}})});
    }

    ui::Alert& askAndShowSheet() {
        app().preferences().askToResetAllPrefs(&app());
        EXPECT_TRUE(app().prefs().prefsWindow->attachedSheet());
        const auto alerts = user().alertsShown();
        EXPECT_EQ(alerts.size(), 1u);
        return *alerts.back();
    }
};

TEST_F(PreferencesReset, TheQuestionShowsTheBodyAsMessageAndTheTitleBelowIt) {
    ui::Alert& alert = askAndShowSheet();
    EXPECT_EQ(alert.messageText(), sim().strings->localized("prefs_reset_conf_body"));
    EXPECT_EQ(alert.informativeText(), sim().strings->localized("prefs_reset_conf_title"));
    ASSERT_EQ(alert.buttons().size(), 2u);
    EXPECT_EQ(alert.buttons()[0]->title(), "Continue");
    EXPECT_EQ(alert.buttons()[1]->keyEquivalent(), "\x1b");
}

TEST_F(PreferencesReset, ConfirmedItEmptiesTheStoreBlocksSavingAndRelaunches) {
    askAndShowSheet();
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 0));

    // The program quits at once: the emptied store holds only what its quit sequence writes.
    EXPECT_FALSE(app().preferences().allowPrefsSave);
    EXPECT_EQ(defaults().persistentKeys(), kAfterQuit);
    platform::UserDefaults onDisk(defaults().path(), *sim().log);
    EXPECT_EQ(onDisk.persistentKeys(), kAfterQuit) << "the file was emptied, then given the lists";
    EXPECT_EQ(onDisk.object("Trigger Data"), Value::array({Value::dictionary({{"Name", "Office"}})}));
    // Every key reads its registered default again.
    EXPECT_EQ(defaults().integerForKey("Icon Style"), 0);

    // Started again through an argument vector, this instance terminating.
    const auto calls = detachedCalls(processes());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, kRelaunchAfterReset);
    EXPECT_TRUE(calls[0].detached);
    EXPECT_TRUE(sim().application->isTerminated());

    // The lists stay in memory and were stored again by the quit sequence.
    EXPECT_EQ(app().triggers().triggers_ArrayController->content().size(), 1u);
    EXPECT_EQ(app().rizorAvude().drives->content().size(), 1u);
    EXPECT_EQ(stored("Trigger Data"), Value::array({Value::dictionary({{"Name", "Office"}})}));

    // Nothing the controls hold reaches the emptied store afterwards.
    ASSERT_TRUE(user().click(*app().screenSaver().allowBox));
    ASSERT_TRUE(user().click(*app().closedDisplay().controls.allowSleep));
    app().lowBattery().endOnLowBattery.set(true);  // as a script or the quick preferences would
    app().preferences().savePreferences(&app());
    EXPECT_EQ(defaults().persistentKeys(), kAfterQuit);
}

// Asked again while it is up (the pane's button reached past the sheet): the
// sheet on screen answers for both, and one answer ends it.
TEST_F(PreferencesReset, AskedAgainWhileUpTheOneOnScreenAnswers) {
    askAndShowSheet();
    app().preferences().askToResetAllPrefs(&app());
    EXPECT_EQ(user().alertsShown().size(), 1u);
    EXPECT_EQ(app().prefs().prefsWindow->sheets().size(), 1u);
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 1));
    EXPECT_FALSE(app().prefs().prefsWindow->attachedSheet());
    EXPECT_FALSE(sim().application->isTerminated());
}

TEST_F(PreferencesReset, CancelledItChangesNothing) {
    askAndShowSheet();
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 1));
    EXPECT_TRUE(app().preferences().allowPrefsSave);
    EXPECT_EQ(stored("Icon Style"), Value(4));
    EXPECT_FALSE(stored("Trigger Data").isNull());
    EXPECT_TRUE(detachedCalls(processes()).empty());
    EXPECT_FALSE(sim().application->isTerminated());
    EXPECT_TRUE(app().prefs().prefsWindow->sheets().empty());
    EXPECT_FALSE(app().prefs().prefsWindow->attachedSheet());
}

}  // namespace
