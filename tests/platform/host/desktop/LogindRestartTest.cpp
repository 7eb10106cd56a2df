// The real korvane program running a session while the services holding its
// locks restart: logind's idle block and sleep delay lock, and the desktop's
// screen-saver inhibition, are taken again at once, each return said in one
// log line.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

TEST(LogindRestartTest, ARestartedServiceGetsKorvanesLocksBack) {
    DesktopBuses buses({"logind", "screensaver"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    // Both locks, within seconds.
    const std::string locks =
        "sorted((i[0], i[3]) for i in wait_for(lambda: len(inhibitors('Korvane')) == 2 and inhibitors('Korvane'), 10))";
    ASSERT_EQ(buses.run(locks), "OK [('idle', 'block'), ('sleep:shutdown', 'delay')]") << korvane.log();

    ASSERT_EQ(buses.run("restart('logind')"), "OK None");
    EXPECT_EQ(buses.run(locks), "OK [('idle', 'block'), ('sleep:shutdown', 'delay')]") << korvane.log();
    EXPECT_TRUE(korvane.waitForLog("The login manager started again: Korvane took its 2 lock(s) again",
                                   std::chrono::seconds(10)))
        << korvane.log();

    ASSERT_EQ(buses.run("restart('screensaver')"), "OK None");
    EXPECT_EQ(buses.run("wait_for(lambda: calls('screensaver', 'Inhibit'), 10)"),
              "OK [['Korvane', 'A keep-awake session keeps the display on']]")
        << korvane.log();
    EXPECT_TRUE(korvane.waitForLog("screen saver, which started again", std::chrono::seconds(10))) << korvane.log();
    EXPECT_EQ(korvane.count("started again"), 2) << korvane.log();
}

}  // namespace
