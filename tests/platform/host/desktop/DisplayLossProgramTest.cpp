// The X server goes away during a session: a logout can end the display
// before the session manager says the session ends. Korvane shuts down as for
// a quit signal: it ends the session, stores its statistics and quits.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/platform/host/desktop/KorvaneCtl.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

// Once with nothing shown (the toolkit not started), once with the
// Preferences window on the display.
TEST(DisplayLossProgramTest, AnXServerThatGoesDuringASessionEndsTheSessionAndStoresItsStatistics) {
    for (const bool windowShown : {false, true}) {
        SCOPED_TRACE(windowShown ? "a window shown" : "nothing shown");
        ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"});
        ASSERT_TRUE(desktop.ready());
        auto korvane = desktop.start();
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
        if (windowShown) {
            ASSERT_EQ(desktop.buses.run("wait_for(panel_item) is not None and panel_choose('Preferences…')"), "OK True");
            ASSERT_TRUE(desktop.showsWithin("Korvane Preferences", std::chrono::seconds(30))) << korvane->log();
        }
        ASSERT_EQ(ctl(desktop.buses.sessionAddress(), {"start new session"}).out, "true\n") << korvane->log();
        // A session of a second or more, which the statistics count.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));

        desktop.display.stop();
        const int status = korvane->waitForExit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
        EXPECT_EQ(korvane->count("Session ended. Duration was"), 1) << korvane->log();
        EXPECT_EQ(korvane->count("Korvane has quit"), 1) << korvane->log();
        std::ifstream stored(desktop.home.path() / ".config/Korvane/com.qz.Korvane.plist");
        const std::string preferences{std::istreambuf_iterator<char>(stored), {}};
        EXPECT_NE(preferences.find("<key>Session Durations</key>"), std::string::npos) << preferences;
    }
}

}  // namespace
