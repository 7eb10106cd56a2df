// The real korvane program on a desktop whose services start after it does
// (a shell that comes up after the programs started at login): each is used
// once it takes its name on the session bus.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

TEST(DesktopServicesStartingLaterProgramTest, EachServiceThatStartsAfterKorvaneIsUsedOnceItTakesItsName) {
    struct Case {
        const char* service;
        const char* said;      // the log line once it is used
        const char* question;  // asked of the buses once it is: what Korvane did with it
        const char* answer;
    };
    const Case cases[] = {
        {"notifications", "A notification server has started",
         "wait_for(lambda: [c[4].split('\\n')[0] for c in calls('notifications', 'Notify')], 10)",
         "OK ['Started at launch.']"},
        // The session manager's flags 4 and 8: no automatic suspend, no idle
        // (the display kept on), for the session running.
        {"gnome-session", "Korvane uses the inhibitor of the desktop's session manager",
         "sorted(wait_for(lambda: len(calls('gnome-session', 'Inhibit')) == 2, 10) and "
         "[c[3] for c in calls('gnome-session', 'Inhibit')])",
         "OK [4, 8]"},
        // Its inhibitor may come on a line of its own, when the bus answers it first.
        {"screensaver", "the screen saver, the screen saver's idle time now", nullptr, nullptr},
        {"mutter-idle", "Korvane uses the compositor's idle monitor now", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        ProgramOnDesktop desktop({"logind"}, "<key>Start Session At Launch</key><integer>1</integer>"
                                             "<key>Show Welcome Window</key><integer>0</integer>");
        ASSERT_TRUE(desktop.ready());
        auto korvane = desktop.start();
        ASSERT_TRUE(korvane->started());
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();

        ASSERT_EQ(desktop.buses.run(std::string("start('") + c.service + "')"), "OK None");
        EXPECT_TRUE(korvane->waitForLog(c.said, std::chrono::seconds(20))) << korvane->log();
        if (c.question != nullptr) {
            EXPECT_EQ(desktop.buses.run(c.question), c.answer) << korvane->log();
        }
        const int status = korvane->stop(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
    }
}

}  // namespace
