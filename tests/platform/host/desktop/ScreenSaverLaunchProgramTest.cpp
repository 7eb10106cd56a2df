// A desktop's screen saver installed but not running, whose start is slow:
// the launch asks which screen saver answers without starting it and goes on
// without waiting; once another client has started it, Korvane uses it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/platform/host/RunProgram.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

constexpr const char* kGnome = "org.gnome.ScreenSaver";

TEST(ScreenSaverLaunchProgramTest, AnInstalledScreenSaverIsNeitherStartedNorWaitedForAndIsUsedOnceItRuns) {
    PrivateBusDaemon session(std::vector<PrivateBusDaemon::Service>{
        {kGnome, "sleep 1; exec /usr/bin/python3 -m dbusmock --template gnome_screensaver"}});
    ASSERT_TRUE(session.ready());
    TemporaryFolder home;
    RunningKorvane korvane(home, "unix:path=" + (home.path() / "no-bus").string(), session.address());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_TRUE(korvane.waitForLog("No screen saver answers on this desktop", std::chrono::seconds(20))) << korvane.log();
    EXPECT_FALSE(session.started(kGnome));

    const auto started = runProgram({"/usr/bin/dbus-send", "--bus=" + session.address(), "--print-reply",
                                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus.StartServiceByName", std::string("string:") + kGnome,
                                     "uint32:0"},
                                    {});
    ASSERT_EQ(started.exitCode, 0) << started.err;
    EXPECT_TRUE(korvane.waitForLog(std::string("The desktop's screen saver answers now: ") + kGnome,
                                   std::chrono::seconds(20)))
        << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

}  // namespace
