// The X server goes away during a session: a logout can end the display
// before the session manager says the session ends. Korvane shuts down as for
// a quit signal: it ends the session, stores its statistics and quits. So it
// does at any moment of a window's first showing, while the toolkit's calls
// are still under way (a logout right after a window opens).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/foundation/PropertyList.h"
#include "tests/platform/host/desktop/CuttingXProxy.h"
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

// The program, its display gone, ends as it does when asked to quit: status
// 0, the session ended and stored, the quit said, nothing said by a sanitizer.
void expectEndedWithItsStoreWhole(RunningKorvane& korvane, const ProgramOnDesktop& desktop) {
    const int status = korvane.waitForExit();
    const std::string& log = korvane.log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << log;
    EXPECT_EQ(korvane.count("Session ended. Duration was"), 1) << log;
    EXPECT_EQ(korvane.count("Korvane has quit"), 1) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    std::string problem;
    const auto stored =
        platform::readPropertyListFile(desktop.home.path() / ".config/Korvane/com.qz.Korvane.plist", &problem);
    ASSERT_TRUE(stored && stored->isDictionary()) << problem << "\n" << log;
    EXPECT_TRUE(stored->contains("Session Durations") && stored->contains("Total Session Run Time")) << log;
}

enum class FirstWindow { Preferences, Welcome };

struct LossMoment {
    FirstWindow window;
    int afterMilliseconds;  // after the window was asked for
};

// The sanitized program takes some seconds a run: the moments are spread
// over the first showing rather than packed.
constexpr LossMoment kLossMoments[] = {
    {FirstWindow::Preferences, 50},  {FirstWindow::Preferences, 250}, {FirstWindow::Preferences, 600},
    {FirstWindow::Preferences, 1000}, {FirstWindow::Preferences, 1500}, {FirstWindow::Welcome, 50},
    {FirstWindow::Welcome, 400},     {FirstWindow::Welcome, 900},      {FirstWindow::Welcome, 1500},
};

// A session runs from the launch; the Preferences window is asked for by a
// second start (a person starting Korvane again), the welcome window shows by
// itself at the launch.
TEST(DisplayLossProgramTest, AnXServerThatGoesWhileTheFirstWindowShowsEndsKorvaneWithItsStoreWhole) {
    for (const LossMoment& moment : kLossMoments) {
        const bool welcome = moment.window == FirstWindow::Welcome;
        SCOPED_TRACE(std::string(welcome ? "the welcome window" : "the Preferences window") + ", the display gone " +
                     std::to_string(moment.afterMilliseconds) + " ms after it was asked for");
        ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"},
                                 welcome ? "<key>Start Session At Launch</key><integer>1</integer>"
                                         : "<key>Show Welcome Window</key><integer>0</integer>"
                                           "<key>Start Session At Launch</key><integer>1</integer>");
        ASSERT_TRUE(desktop.ready());
        auto korvane = desktop.start();
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
        if (!welcome) {
            const auto again = desktop.start();
            ASSERT_EQ(again->waitForExit(), 0) << again->log();
            ASSERT_EQ(again->count("The running Korvane was asked to show its Preferences window"), 1) << again->log();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(moment.afterMilliseconds));

        desktop.display.stop();
        expectEndedWithItsStoreWhole(*korvane, desktop);
    }
}

// The toolkit opens its display with many round trips before the program
// can follow the connection's loss: the display is cut after the first bytes
// of the connection the Preferences window's showing opens (the program's
// own: the theme's reader, a process of its own, opens one too).
TEST(DisplayLossProgramTest, AnXServerThatGoesWhileTheToolkitOpensItsDisplayEndsKorvaneWithItsStoreWhole) {
    for (const long bytes : {200L, 1000L, 3000L}) {
        SCOPED_TRACE("the display cut after " + std::to_string(bytes) + " bytes of the toolkit's connection");
        ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"},
                                 "<key>Show Welcome Window</key><integer>0</integer>"
                                 "<key>Start Session At Launch</key><integer>1</integer>");
        CuttingXProxy cutting(desktop.display.name());
        ASSERT_TRUE(desktop.ready() && cutting.ready());
        RunningKorvane korvane(desktop.home, desktop.buses.systemAddress(), desktop.buses.sessionAddress(),
                               {"DISPLAY=" + cutting.name()});
        ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
        cutting.cutNextConnectionOf(korvane.pid(), bytes);
        const auto again = desktop.start();
        ASSERT_EQ(again->waitForExit(), 0) << again->log();

        expectEndedWithItsStoreWhole(korvane, desktop);
        EXPECT_TRUE(cutting.cut());
    }
}

}  // namespace
