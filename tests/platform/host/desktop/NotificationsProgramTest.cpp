// The real korvane program's notifications on the desktop's notification
// server: whom they are from, how their body reads, and that none is left on
// screen once the program has gone, however it was ended.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kSessionAtLaunch = "<key>Start Session At Launch</key><integer>1</integer>";
constexpr const char* kNoWelcomeWindow = "<key>Show Welcome Window</key><integer>0</integer>";
// Triggers on from the launch, with one that starts a session on the Wi-Fi network "Home".
constexpr const char* kHomeWifiTrigger =
    "<key>Show Welcome Window</key><integer>0</integer>"
    "<key>Enable Triggers On Launch</key><true/>"
    "<key>Trigger Data</key><array><dict><key>Name</key><string>At home</string>"
    "<key>Enabled</key><true/><key>SSID</key><string>Home</string></dict></array>";

TEST(NotificationsProgramTest, ANotificationNamesItsSenderReadsAsSentencesAndGoesWithTheProgram) {
    struct Case {
        const char* name;
        bool welcomeWindow;  // GTK on the display too
        std::function<int(ProgramOnDesktop&, RunningKorvane&)> quit;
    };
    const Case cases[] = {
        {"SIGTERM", false, [](ProgramOnDesktop&, RunningKorvane& korvane) { return korvane.stop(SIGTERM); }},
        {"SIGINT with a window shown", true,
         [](ProgramOnDesktop& desktop, RunningKorvane& korvane) {
             EXPECT_TRUE(desktop.showsWithin("Welcome to Korvane", std::chrono::seconds(20))) << korvane.log();
             return korvane.stop(SIGINT);
         }},
        {"the menu's Quit", false,
         [](ProgramOnDesktop& desktop, RunningKorvane& korvane) {
             EXPECT_EQ(desktop.buses.run("wait_for(panel_item) is not None"), "OK True") << korvane.log();
             EXPECT_EQ(desktop.buses.run("panel_choose('Quit Korvane')"), "OK True");
             return korvane.waitForExit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string preferences = std::string(kSessionAtLaunch) + (c.welcomeWindow ? "" : kNoWelcomeWindow);
        ProgramOnDesktop desktop({"logind", "notifications", "sni-watcher"}, preferences.c_str());
        ASSERT_TRUE(desktop.ready());
        auto korvane = desktop.start();
        ASSERT_TRUE(korvane->started());
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();

        // The session started at launch is told: from Korvane's desktop entry,
        // with the icon drawn beside its data, the reason ended as a sentence.
        auto& buses = desktop.buses;
        ASSERT_EQ(buses.run("len(wait_for(lambda: calls('notifications', 'Notify')))"), "OK 1") << korvane->log();
        EXPECT_EQ(buses.run("[[c[0], c[2].startswith('file:///'), c[2].endswith('/apps/com.qz.Korvane.png'), "
                            "c[6].get('desktop-entry')] for c in calls('notifications', 'Notify')]"),
                  "OK [['Korvane', True, True, 'com.qz.Korvane']]");
        EXPECT_EQ(buses.run("calls('notifications', 'Notify')[0][4].split('\\n')[0]"), "OK 'Started at launch.'");

        const int status = c.quit(desktop, *korvane);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
        EXPECT_EQ(buses.run("calls('notifications', 'CloseNotification')"), "OK [[1]]") << korvane->log();
    }
}

}  // namespace

// A Trigger session tells its start and its end; both leave the server's
// list at the next start, and whatever is still listed leaves at the quit,
// though the server answers each Notify late, as a busy desktop shell does.
TEST(NotificationsProgramTest, ATriggerSessionsStartAndEndNoticesLeaveTheListAtTheNextStartAndAtTheQuit) {
    ProgramOnDesktop desktop({"logind", "notifications", "networkmanager"},
                             kHomeWifiTrigger);
    ASSERT_TRUE(desktop.ready());
    auto korvane = desktop.start();
    ASSERT_TRUE(korvane->started());
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    auto& buses = desktop.buses;
    ASSERT_EQ(buses.run("slow_notifications(1)"), "OK None");
    const auto notices = [&](int count) {
        return buses.run("wait_for(lambda: len(calls('notifications', 'Notify')) >= " + std::to_string(count) +
                         ") and [c[3] for c in calls('notifications', 'Notify')]");
    };

    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    ASSERT_EQ(notices(1), "OK ['A trigger started a session']") << korvane->log();
    ASSERT_EQ(buses.run("leave_wifi('Home')"), "OK None");
    ASSERT_EQ(notices(2), "OK ['A trigger started a session', \"The trigger's session has ended\"]") << korvane->log();
    EXPECT_EQ(buses.run("time.sleep(1) or notifications_shown()"), "OK [1, 2]") << korvane->log();

    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    ASSERT_EQ(notices(3).rfind("OK ['A trigger started a session', \"The trigger's session has ended\", 'A trigger", 0), 0u)
        << korvane->log();
    EXPECT_EQ(buses.run("wait_for(lambda: notifications_shown() == [3]) and notifications_shown()"), "OK [3]")
        << korvane->log();
    // The third's number has come back before the quit.
    EXPECT_EQ(buses.run("time.sleep(2)"), "OK None");

    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
    EXPECT_EQ(buses.run("notifications_shown()"), "OK []") << korvane->log();
}

// A desktop may start its notification server after Korvane, and start it
// again: what was said while there was none is shown once one comes, and the
// numbers of a server that has gone are not used on the next one, which
// counts afresh (its number 1 is another notification).
TEST(NotificationsProgramTest, AServerThatStartsLateOrAgainShowsTheNoticesAndOnlyItsOwnAreClosed) {
    ProgramOnDesktop desktop({"logind", "networkmanager"},
                             kHomeWifiTrigger);
    ASSERT_TRUE(desktop.ready());
    auto korvane = desktop.start();
    ASSERT_TRUE(korvane->started());
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    EXPECT_EQ(korvane->count("No notification server on this desktop yet"), 1) << korvane->log();
    auto& buses = desktop.buses;
    const auto titles = [&](int count) {
        return buses.run("wait_for(lambda: len(calls('notifications', 'Notify')) >= " + std::to_string(count) +
                         ") and [c[3] for c in calls('notifications', 'Notify')]");
    };

    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    ASSERT_EQ(buses.run("wait_for(lambda: korvane('session is active'))"), "OK True") << korvane->log();
    ASSERT_EQ(buses.run("start('notifications')"), "OK None");
    EXPECT_EQ(titles(1), "OK ['A trigger started a session']") << korvane->log();

    ASSERT_EQ(buses.run("restart('notifications')"), "OK None");
    ASSERT_EQ(buses.run("leave_wifi('Home')"), "OK None");
    EXPECT_EQ(titles(1), "OK [\"The trigger's session has ended\"]") << korvane->log();
    // The next start takes the notices of the last one away: on this server
    // only its own number 1.
    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    EXPECT_EQ(titles(2), "OK [\"The trigger's session has ended\", 'A trigger started a session']") << korvane->log();
    EXPECT_EQ(buses.run("wait_for(lambda: notifications_shown() == [2]) and notifications_shown()"), "OK [2]")
        << korvane->log();

    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
    EXPECT_EQ(buses.run("calls('notifications', 'CloseNotification')"), "OK [[1], [2]]") << korvane->log();
}

// Quit in the instant after a notification went out, its number not come
// back yet: the shut-down waits for it, so that it leaves the desktop's list too.
TEST(NotificationsProgramTest, ANotificationWhoseNumberIsOwedAtTheQuitStillLeaves) {
    ProgramOnDesktop desktop({"logind", "notifications"}, (std::string(kSessionAtLaunch) + kNoWelcomeWindow).c_str());
    ASSERT_TRUE(desktop.ready());
    auto& buses = desktop.buses;
    ASSERT_EQ(buses.run("slow_notifications(2)"), "OK None");
    auto korvane = desktop.start();
    ASSERT_TRUE(korvane->started());
    ASSERT_EQ(buses.run("wait_for(notifications_received)"), "OK 1") << korvane->log();

    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
    EXPECT_EQ(buses.run("wait_for(lambda: notifications_shown() == [], 5) or notifications_shown()"), "OK True")
        << korvane->log();
}

// A run that ends without closing its notifications (a crash, a kill) leaves
// their numbers to the next run, which takes them over while the same server
// shows them: the next session start (notifications removed at each start, as
// stored by default) and its quit take them away. A server started anew
// since holds none of them, and its own numbers (another program's
// notification) are left alone.
TEST(NotificationsProgramTest, WhatAKilledRunLeftIsRemovedByTheNextRunOnItsOwnServerOnly) {
    struct Case {
        const char* name;
        bool serverRestarted;
        const char* shownAfterTheNextStart;
        const char* shownAfterTheQuit;
    };
    const Case cases[] = {
        {"the same server", false, "OK [2]", "OK []"},
        {"a server started anew", true, "OK [1, 2]", "OK [1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnDesktop desktop({"logind", "notifications"}, (std::string(kSessionAtLaunch) + kNoWelcomeWindow).c_str());
        ASSERT_TRUE(desktop.ready());
        auto& buses = desktop.buses;
        auto first = desktop.start();
        ASSERT_TRUE(first->started());
        ASSERT_EQ(buses.run("len(wait_for(lambda: calls('notifications', 'Notify')))"), "OK 1") << first->log();
        // Its number is back once the run has kept it.
        const auto kept = desktop.home.path() / "runtime" / "korvane-notifications";
        for (int wait = 0; wait < 400 && !std::filesystem::exists(kept); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(kept)) << first->log();
        first->stop(SIGKILL);
        ASSERT_EQ(buses.run("notifications_shown()"), "OK [1]");
        if (c.serverRestarted) {
            ASSERT_EQ(buses.run("restart('notifications')"), "OK None");
            ASSERT_EQ(buses.run("int(mocks['notifications'].Notify('Other', dbus.UInt32(0), '', 'Other program', '', "
                                "dbus.Array([], signature='s'), dbus.Dictionary({}, signature='sv'), -1, "
                                "dbus_interface='org.freedesktop.Notifications'))"),
                      "OK 1");
        }

        auto next = desktop.start();
        ASSERT_TRUE(next->started());
        ASSERT_TRUE(next->waitForLog("Korvane is running")) << next->log();
        ASSERT_EQ(buses.run("len(wait_for(lambda: len(calls('notifications', 'Notify')) == 2 and "
                            "calls('notifications', 'Notify')))"),
                  "OK 2")
            << next->log();
        EXPECT_EQ(buses.run("time.sleep(1) or notifications_shown()"), c.shownAfterTheNextStart) << next->log();

        const int status = next->stop(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << next->log();
        EXPECT_EQ(buses.run("wait_for(lambda: notifications_shown() == " + std::string(c.shownAfterTheQuit).substr(3) +
                            ") and notifications_shown()"),
                  c.shownAfterTheQuit)
            << next->log();
        EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing left to take over after a quit";
    }
}
