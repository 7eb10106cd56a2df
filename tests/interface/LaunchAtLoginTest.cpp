/*
 * Drives the General pane's launch-at-login checkbox with a scripted user and checks it against
 * the simulated desktop's login-item registry. Each click registers or removes the helper path at
 * once. When the registry refuses changes, the box goes back to off. A variant fixture that does
 * not launch in SetUp registers the helper first, so the box must read the registry when the
 * program starts.
 */
#include <gtest/gtest.h>

#include "features/general/GeneralPreferences.h"
#include "platform/sim/SimLoginItems.h"
#include "tests/app/AppFixture.h"

namespace {

namespace ui = platform::ui;

// The simulated program lives at /opt/korvane/bin/korvane.
const std::filesystem::path kHelper = "/opt/korvane/bin/libexec/korvane-login-helper";

class LaunchAtLogin : public AppFixture {
protected:
    platform::sim::SimLoginItems& items() const { return *sim().system().loginItems; }
    ui::Button& box() const { return *app().general().controls.launchAtLogin; }
};

TEST_F(LaunchAtLogin, TheBoxRegistersAndRemovesTheHelperAtOnce) {
    ASSERT_TRUE(user().click(box()));
    EXPECT_EQ(items().registeredHelper(), kHelper);
    EXPECT_TRUE(app().general().loginItems->startsAtLogin());

    ASSERT_TRUE(user().click(box()));
    EXPECT_FALSE(items().registeredHelper().has_value());
    EXPECT_EQ(box().state(), ui::ControlState::Off);
}

TEST_F(LaunchAtLogin, ARefusedChangeLeavesTheBoxShowingTheDesktopsState) {
    items().refuseChanges = true;
    ASSERT_TRUE(user().click(box()));
    EXPECT_EQ(box().state(), ui::ControlState::Off);
    EXPECT_FALSE(items().registeredHelper().has_value());
}

class LaunchAtLoginAtLoad : public LaunchAtLogin {
    bool launchesInSetUp() const override { return false; }
};

TEST_F(LaunchAtLoginAtLoad, TheBoxShowsARegistrationMadeBeforeLaunch) {
    store("Show Welcome Window", 0);
    ASSERT_TRUE(items().setRegistered(kHelper, true));
    launch();
    EXPECT_EQ(box().state(), ui::ControlState::On);
}

}  // namespace
