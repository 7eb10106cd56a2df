/*
 * Checks the controller's state right after launch and before the stored preferences are applied.
 * The checks cover the cursor bounds taken from the one simulated screen, the screen-saver delay,
 * the default value of each feature flag, and the objects that launch must create. A second test
 * checks that a stored last-selected app is restored. It also checks that a notification delivered
 * while the application is frontmost is presented.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/companion/CompanionFolder.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "platform/ui/Screens.h"
#include "platform/ui/UserNotification.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "interface/status/StatusMenu.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"

namespace {

// The fixture does not launch on its own, so each test can set up the simulated host, such as
// screens or stored values, before it calls launch().
class ControllerSetup : public AppFixtureBeforeLaunch {};

TEST_F(ControllerSetup, LaunchValuesBeforeThePreferencesLoad) {
    platform::ui::Screen screen;
    screen.frame = {0, 0, 800, 600};
    screen.visibleFrame = {0, 0, 800, 576};
    sim().screens->setScreens({screen});
    launch();
    const ControllerParts& a = app();

    // 775 and 575 are each 25 under the 800 and 600 of the screen frame set above, so a change in
    // how the mover measures the screen shows up here.
    EXPECT_EQ(a.cursorMover().maxX, 775u);
    EXPECT_EQ(a.cursorMover().maxY, 575u);
    // Until something supplies a delay, the value is the largest uint64 and not zero.
    EXPECT_EQ(a.sessions().ct_ScreenSaverDelay, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(a.runningApps().lastSelectedApp, "");
    // Compared by pointer: the controller is expected to use the simulator's own defaults object.
    EXPECT_EQ(a.defaults, sim().defaults.get());

    // Each of these permissions is expected to start on.
    for (const bool flag : {a.notifications().allowSoundEffects, a.notifications().allowEndSessionNotification,
                            app().companion().refreshAllowed, a.preferences().allowPrefsSave,
                            a.closedDisplay().triggerAllowsSleep, a.closedDisplay().toneAllowed}) {
        EXPECT_TRUE(flag);
    }
    const auto& running = a.runningApps();
    // Each monitoring need and transient state is expected to start off, because launch alone sets
    // none of them.
    for (const bool flag : {running.allowAppAndProcessRefresh, running.getAppIcons,
                            running.runningAppAndProcessMonitoringIsNeeded, running.frontmostAppMonitoringIsNeeded,
                            running.vuvuzodoProcessMonitoringIsNeeded,
                            a.closedDisplay().displayJustOpened, a.status().statusMenuOpen}) {
        EXPECT_FALSE(flag);
    }

    // An assert and not an expect, because the lines below dereference these objects.
    ASSERT_TRUE(a.korvValues && a.korvSession && a.status().sessionDetailsMenuItem && a.runningApps().searchPredicate);
    EXPECT_EQ(a.runningApps().searchPredicate->key(), "name");
    EXPECT_TRUE(a.runningApps().searchPredicate->hasUnfilledVariable());
    EXPECT_FALSE(app().rizorAvude().timer->isValid()) << "no drive writes before Rizor Avude starts";
    EXPECT_TRUE(a.triggers().ODMonitor->isListening());
    // The helper path is built from the bundle's parent folder, then libexec, then the helper's
    // name.
    EXPECT_EQ(a.general().loginItems->helperPath(),
              std::filesystem::path(sim().application->identity().bundlePath).parent_path() / "libexec" /
                  "korvane-login-helper");
    EXPECT_FALSE(a.korvSession->isActive());
}

TEST_F(ControllerSetup, LastSelectedAppComesFromTheStoreAndNotificationsShowWhileFrontmost) {
    // Written before launch, so the restored value can only have come from the store.
    store("Last Selected App", "Music");
    launch();
    EXPECT_EQ(app().runningApps().lastSelectedApp, "Music");

    // The app is made frontmost first. A notification delivered then must leave exactly one
    // history entry, and that entry must be marked presented.
    sim().application->activate();
    platform::ui::UserNotification note;
    note.title = "Session ended";
    sim().userNotifications->deliver(note);
    ASSERT_EQ(sim().userNotifications->history().size(), 1u);
    EXPECT_TRUE(sim().userNotifications->history().front().presented);
}

}  // namespace
