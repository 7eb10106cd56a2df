/*
 * Tests, on the simulated platform that SessionFixture provides, four session features:
 * closed-display mode, the low-battery rule on a machine without a battery, the support folders
 * for the companion, and the running session's screen-saver allowance. The closed-display test is
 * table-driven. Each row sets the preference, the trigger's option and an optional menu override,
 * starts a trigger session or an indefinite one, then checks that the session flag, the simulated
 * switch and the status-menu box agree. Ending the session must turn the mode off again. The other
 * tests work on the app's feature objects directly and read back stored preferences, control state
 * and the filesystem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "features/closed_display/ClosedDisplay.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/CompanionControl.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace {

// Adds one probe that reads the simulated closed-display switch itself, so tests can compare the
// platform's state with what the session object reports.
class SessionFeatures : public SessionFixture {
protected:
    bool closedDisplayModeOn() const { return sim().system().closedDisplaySwitch->isOn(); }
};

// --- Closed-display mode --------------------------------------------------------------------

struct ClosedDisplayCase {
    // Becomes the suffix of the instantiated test's name through the generator lambda below.
    const char* name;
    bool trigger;
    bool allowLidSleep;             // the preference, for single-use sessions
    bool triggerAllowsLidSleep;     // the owning trigger's option
    std::optional<bool> override;   // the menu's override, "may sleep" value
    // Expected state of the session and of the switch, and, inverted, of the menu's allow-sleep
    // box. It is the negation of whichever "may sleep" value decides: the override if set, else
    // the trigger's option for trigger sessions, else the preference. Example: TriggerStaysAwake
    // has a preference of true but a trigger option of false, so the mode is on.
    bool modeOn;
};

// gtest builds a new fixture instance for each case of this parameterised suite.
class ClosedDisplayBySession : public SessionFeatures, public ::testing::WithParamInterface<ClosedDisplayCase> {};

TEST_P(ClosedDisplayBySession, SessionDecidesTheModeAndTheMenuShowsIt) {
    const ClosedDisplayCase& c = GetParam();
    // Both sources are written before any session starts, so whichever one the session consults is
    // already in place.
    app().closedDisplay().allowSleep.set(c.allowLidSleep);
    app().closedDisplay().triggerAllowsSleep = c.triggerAllowsLidSleep;
    if (c.trigger) {
        startTrigger(false);
        app().closedDisplayControl().manageClosedDisplayMode();  // the engine decides after its start
    } else {
        start(SessionStartIndefinite);
    }
    // The override is applied to a session that is already running, and only takes effect on the
    // explicit manage pass that follows.
    if (c.override) {
        app().closedDisplay().menuAllowsSleep = *c.override;
        app().closedDisplayControl().manageClosedDisplayMode();
        EXPECT_TRUE(logged("There is a CDM override in place, using the override value"));
    }
    EXPECT_EQ(session().cdmEnabled(), c.modeOn);
    EXPECT_EQ(closedDisplayModeOn(), c.modeOn);
    // The menu box shows permission to sleep, which is the opposite of the mode: mode on means the
    // box is Off.
    EXPECT_EQ(app().status().csMenu_AllowClsdDispSleep->state(), c.modeOn ? platform::ui::ControlState::Off
                                                                  : platform::ui::ControlState::On);
    // The log line shows which branch chose the source, trigger or single-use.
    EXPECT_TRUE(logged(c.trigger ? "The current session is a Trigger session..."
                                 : "The current session is a single-use session..."));

    // Ending the session must clear the mode in every case, including the ones where it was never
    // on.
    app().sessions().killSession();
    EXPECT_FALSE(session().cdmEnabled());
    EXPECT_FALSE(closedDisplayModeOn());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ClosedDisplayBySession,
    ::testing::Values(ClosedDisplayCase{"SingleUseMaySleep", false, true, false, std::nullopt, false},
                      ClosedDisplayCase{"SingleUseStaysAwake", false, false, true, std::nullopt, true},
                      ClosedDisplayCase{"TriggerStaysAwake", true, true, false, std::nullopt, true},
                      ClosedDisplayCase{"TriggerMaySleep", true, false, true, std::nullopt, false},
                      ClosedDisplayCase{"OverrideWins", false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- No battery ------------------------------------------------------------------------------------

TEST_F(SessionFeatures, WithoutBatteryTheLowBatteryRuleIsSwitchedOffForGood) {
    // The rows and the toggle get real views here so that their hiding and unticking can be
    // observed.
    app().lowBattery().controls.powerRow = std::make_shared<platform::ui::View>();
    app().lowBattery().controls.quickToggle = platform::ui::Button::checkbox("End session on low battery");
    // Every option starts on and the percentage starts at 25, so the zeros checked below can only
    // come from switchOffForGood.
    setChecked(app().lowBattery().controls.quickToggle, true);
    app().lowBattery().endOnLowBattery.set(true);
    app().lowBattery().askFirst.set(true);
    store("Low Battery Percent", 25);

    app().lowBattery().switchOffForGood();
    EXPECT_TRUE(logged("Disabling battery functions - none detected"));
    // All five keys must be stored as an integer 0, not merely be absent.
    for (const char* key : {"End Session On Low Battery", "Low Battery Percent", "Ignore Battery on AC",
                            "Restart DD Session on AC Reconnect", "Always Ask to End For Low Battery"}) {
        EXPECT_EQ(stored(key), platform::Value(int64_t{0})) << key;
    }
    EXPECT_TRUE(app().lowBattery().controls.powerRow->isHidden());
    EXPECT_TRUE(app().lowBattery().controls.quickToggle->isHidden());
    EXPECT_EQ(app().lowBattery().controls.quickToggle->state(), platform::ui::ControlState::Off);
    EXPECT_EQ(app().lowBattery().controls.endOnLowBattery->state(), platform::ui::ControlState::Off);
    EXPECT_EQ(app().lowBattery().controls.askFirst->state(), platform::ui::ControlState::Off);
}

// --- Support folders -----------------------------------------------------------------------------------

TEST_F(SessionFeatures, SupportFoldersIncludeTheCompanionsOnlyWhenItIsInstalled) {
    const auto& support = sim().applicationSupportFolder;
    // No companion is registered yet, so the check fails and only the sounds folder is created.
    EXPECT_FALSE(app().companionControl().checkForKorvaneVuvuzodo());
    app().companionControl().createRequiredDirectories();
    EXPECT_TRUE(std::filesystem::is_directory(support / "Sounds"));
    EXPECT_FALSE(std::filesystem::exists(support / "Processes"));

    sim().workspace->registerInstalledApplication(
        {"com.qz.Korvane-Vuvuzodo", "/Applications/Korvane Vuvuzodo.app", "Korvane Vuvuzodo", nullptr});
    EXPECT_TRUE(app().companionControl().checkForKorvaneVuvuzodo());
    app().companionControl().createRequiredDirectories();
    EXPECT_TRUE(std::filesystem::is_directory(support / "Processes"));

    // A companion folder that cannot be made does not keep the sounds folder from being made.
    std::filesystem::remove_all(support);
    std::filesystem::create_directories(support);
    // A plain file named like the folder makes creating that directory fail.
    std::ofstream(support / "Processes") << "a file in the folder's place";
    app().companionControl().createRequiredDirectories();
    EXPECT_TRUE(std::filesystem::is_directory(support / "Sounds"));
}

// --- Screen saver of the running session ------------------------------------------------------------------

TEST_F(SessionFeatures, ScreenSaverAllowanceComesFromThePreferenceOrTheTrigger) {
    // This is the trigger's own option, not the preference; a trigger session picks it up when it
    // starts.
    app().sessions().ct_AllowScrnSvr = true;
    startTrigger(false);
    EXPECT_TRUE(app().screenSaver().sessionAllows);
    app().sessions().killSession();
    EXPECT_FALSE(app().screenSaver().sessionAllows);

    startTrigger(false);  // the trigger's option was cleared by the end
    EXPECT_FALSE(app().screenSaver().sessionAllows);
    app().sessions().killSession();

    // With no trigger involved, an indefinite session takes its allowance from the preference
    // instead.
    app().screenSaver().allowed.set(true);
    start(SessionStartIndefinite);
    EXPECT_TRUE(app().screenSaver().sessionAllows);
}

}  // namespace
