// A preference pane on screen with nothing changing wakes the program for
// nothing: the Triggers pane with its engine waiting for a network, and the
// Rizor Avude pane with its drive list, each shown for five minutes.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/Window.h"

namespace {

using platform::Value;

struct PaneCase {
    const char* pane;
    bool triggersOn;
};

class PaneWakeUps : public AppFixture, public ::testing::WithParamInterface<PaneCase> {
protected:
    bool launchesInSetUp() const override { return false; }
};

TEST_P(PaneWakeUps, AShownPaneWithNothingChangingWakesNothing) {
    const PaneCase& c = GetParam();
    store("Show Welcome Window", 0);
    store("Enable Triggers", c.triggersOn ? 1 : 0);
    store("Trigger Data", Value::array({Value::dictionary({{"Name", "Office"}, {"Enabled", true}, {"SSID", "Office"}})}));
    store("Rizor Avude Data", Value::array({Value::dictionary({{"Name", "Backup"}, {"Enabled", true}})}));
    launch();

    app().windows().showPreferencesWindow();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, c.pane));
    ASSERT_TRUE(app().prefs().prefsWindow->isVisible());
    advance(5.0);  // the pane's fade and resize are over
    EXPECT_EQ(advanceCountingWakeUps(300.0), 0u);
    EXPECT_TRUE(app().prefs().prefsWindow->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Preferences, PaneWakeUps,
                         ::testing::Values(PaneCase{"2Triggers", true}, PaneCase{"2Triggers", false},
                                           PaneCase{"3RizorAvude", true}, PaneCase{"3RizorAvude", false}),
                         [](const ::testing::TestParamInfo<PaneCase>& info) {
                             return std::string(info.param.pane).substr(1) + (info.param.triggersOn ? "TriggersOn" : "TriggersOff");
                         });

}  // namespace
