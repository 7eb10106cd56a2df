// The real korvane program's notifications on the desktop's notification
// server: whom they are from, how their body reads, and that none is left on
// screen once the program has gone, however it was ended.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kSessionAtLaunch = "<key>Start Session At Launch</key><integer>1</integer>";
constexpr const char* kNoWelcomeWindow = "<key>Show Welcome Window</key><integer>0</integer>";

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
