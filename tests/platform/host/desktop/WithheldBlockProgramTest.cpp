// The real korvane program while logind withholds its idle block (slow to
// answer, or refusing until it starts again): the session is active, as
// scripts are told, but the machine may still sleep, and the panel's tooltip
// says so until the block is held.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kTooltipSaysMaySleep =
    "'The computer may still sleep: the system has not granted the keep-awake lock yet.' in "
    "panel_property('ToolTip')[3]";

TEST(WithheldBlockProgramTest, TheTooltipSaysTheComputerMayStillSleepUntilLogindGrantsTheBlock) {
    struct Case {
        const char* name;
        const char* withhold;  // before the session starts
        const char* grant;     // nullptr: the stalled logind answers by itself
    };
    for (const Case& c : {Case{"stalled", "stall_logind(10)", nullptr},
                          Case{"refusing until restarted", "refuse_inhibit()", "restart('logind')"}}) {
        SCOPED_TRACE(c.name);
        ProgramOnDesktop desktop({"logind", "sni-watcher"});
        ASSERT_TRUE(desktop.ready());
        auto& buses = desktop.buses;
        const auto korvane = desktop.start({"NO_AT_BRIDGE=1"});
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
        ASSERT_EQ(buses.run("wait_for(panel_item, 10) is not None"), "OK True") << korvane->log();

        ASSERT_EQ(buses.run(c.withhold), "OK None");
        ASSERT_EQ(buses.run("korvane('start new session')"), "OK True") << korvane->log();
        EXPECT_EQ(buses.run(std::string("wait_for(lambda: ") + kTooltipSaysMaySleep + ", 20)"), "OK True")
            << buses.run("panel_property('ToolTip')") << korvane->log();
        EXPECT_EQ(buses.run("korvane('session is active')"), "OK True") << korvane->log();
        EXPECT_TRUE(korvane->waitForLog("The login manager does not keep the system awake", std::chrono::seconds(10)))
            << korvane->log();

        if (c.grant != nullptr) {
            ASSERT_EQ(buses.run(c.grant), "OK None");
        }
        EXPECT_EQ(buses.run(std::string("wait_for(lambda: not ") + kTooltipSaysMaySleep + ", 30)"), "OK True")
            << buses.run("panel_property('ToolTip')") << korvane->log();
        EXPECT_NE(buses.run("wait_for(lambda: [i for i in inhibitors('Korvane') if i[0] == 'idle'], 10)"), "OK []")
            << korvane->log();
        const int status = korvane->stop(SIGINT);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
    }
}

}  // namespace
