// Power assertions and closed-display mode as logind and desktop inhibitors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostSystemServices.h"
#include "platform/host/logind/LidSwitchInhibitor.h"
#include "platform/host/logind/LogindRestarts.h"
#include "platform/host/power/HostPowerAssertions.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::system::AssertionType;

constexpr const char* kKorvaneInhibitors = "sorted(inhibitors('Korvane'))";

std::string allLines(const platform::Log& log) {
    std::string all;
    for (const auto& line : log.lines()) all += line + "\n";
    return all;
}

TEST(PowerInhibitorsTest, AssertionsHoldIdleBlocksAndDesktopInhibitorsUntilReleased) {
    HostOnBuses host({"logind", "screensaver", "gnome-session"});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    auto& assertions = *host.platform.powerAssertions;
    ASSERT_NE(dynamic_cast<platform::host::HostPowerAssertions*>(&assertions), nullptr);

    const auto system = assertions.create(AssertionType::PreventUserIdleSystemSleep, "Korvane (Trigger - System)", 255);
    const auto display =
        assertions.create(AssertionType::PreventUserIdleDisplaySleep, "Korvane (Trigger - Display)", 255);
    ASSERT_TRUE(system && display);
    // The desktop's inhibitor is asked for once the login manager's lock has come.
    EXPECT_TRUE(host.runUntil([&] { return host.buses.run("calls('gnome-session', 'Inhibit')") != "OK []"; }));
    // The reason a person reads in the desktop's power applet and the login
    // manager's listing.
    EXPECT_EQ(host.buses.run(kKorvaneInhibitors),
              "OK [('idle', 'Korvane', 'A keep-awake session is running', 'block')]");
    // The desktop's suspend inhibitor (flag 4) comes with the system one; the
    // display is kept on by the screen saver's.
    EXPECT_EQ(host.buses.run("calls('gnome-session', 'Inhibit')"),
              "OK [['Korvane', 0, 'A keep-awake session is running', 4]]");
    EXPECT_EQ(host.buses.run("wait_for(lambda: calls('screensaver', 'Inhibit'))"),
              "OK [['Korvane', 'A keep-awake session keeps the display on']]");
    host.platform.runLoop->runFor(0.1);  // the cookies' answers

    // logind's listing comes on the main loop.
    std::optional<std::vector<platform::system::ProcessAssertions>> listing;
    ASSERT_TRUE(host.runUntil([&] { return (listing = assertions.assertionsByProcess()).has_value(); }));
    const auto self = std::find_if(listing->begin(), listing->end(),
                                   [](const auto& process) { return process.pid == ::getpid(); });
    ASSERT_NE(self, listing->end());
    ASSERT_EQ(self->assertions.size(), 2u);
    // Korvane's own listing keeps the assertions' names.
    EXPECT_EQ(self->assertions[0].name, "Korvane (Trigger - System)");
    EXPECT_EQ(self->assertions[1].type, "PreventUserIdleDisplaySleep");

    EXPECT_TRUE(assertions.release(*display));
    EXPECT_TRUE(assertions.release(*system));
    EXPECT_FALSE(assertions.release(*system));
    EXPECT_EQ(host.buses.run("wait_for(lambda: not inhibitors('Korvane'))"), "OK True");
    EXPECT_EQ(host.buses.run("wait_for(lambda: calls('screensaver', 'UnInhibit'))"), "OK [[1]]");
    EXPECT_EQ(host.buses.run("wait_for(lambda: calls('gnome-session', 'Uninhibit'))"), "OK [[1]]");
}

TEST(PowerInhibitorsTest, ClosedDisplayModeIsALidSwitchBlockAndARefusalIsAFailure) {
    HostOnBuses host({"logind"});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    auto& closedDisplay = *host.platform.closedDisplaySwitch;
    ASSERT_NE(dynamic_cast<platform::host::LidSwitchInhibitor*>(&closedDisplay), nullptr);
    EXPECT_TRUE(host.platform.log->contains("This desktop offers no way to keep the display on"));

    EXPECT_TRUE(closedDisplay.setClosedDisplayMode(true));
    host.platform.runLoop->runFor(0.2);
    EXPECT_TRUE(closedDisplay.setClosedDisplayMode(true));
    host.platform.runLoop->runFor(0.2);
    EXPECT_EQ(host.buses.run(kKorvaneInhibitors),
              "OK [('handle-lid-switch', 'Korvane', 'Keeping the machine awake with its display closed', 'block')]");
    EXPECT_TRUE(closedDisplay.setClosedDisplayMode(false));
    EXPECT_EQ(host.buses.run("wait_for(lambda: not inhibitors('Korvane'))"), "OK True");

    // Without a way to keep the display on, the display assertion is held here alone.
    EXPECT_TRUE(host.platform.powerAssertions->create(AssertionType::PreventUserIdleDisplaySleep, "display", 255));

    // A refusal comes as an answer: it is said. Closed-display mode goes off;
    // keeping the system awake is still wanted, and asked for again until the
    // login manager (a new one here, nothing tells of it) takes the block.
    ASSERT_EQ(host.buses.run("refuse_inhibit()"), "OK None");
    closedDisplay.setClosedDisplayMode(true);
    const auto system = host.platform.powerAssertions->create(AssertionType::PreventUserIdleSystemSleep, "system", 255);
    EXPECT_TRUE(host.runUntil([&] {
        return host.platform.log->contains("The login manager refused closed-display mode") &&
               host.platform.log->contains("The login manager does not keep the system awake (it refused: "
                                           "org.freedesktop.DBus.Error.AccessDenied)");
    }));
    ASSERT_EQ(host.buses.run("restart('logind')"), "OK None");
    EXPECT_EQ(host.run("wait_for(lambda: inhibitors('Korvane'), 15)"),
              "OK [('idle', 'Korvane', 'A keep-awake session is running', 'block')]");
    // logind lists the block as soon as it has answered; we hear the answer on a later pass.
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("The login manager keeps the system awake now"); }));
    EXPECT_EQ(linesSaying(*host.platform.log, "The login manager does not keep the system awake"), 1);
    EXPECT_TRUE(system && host.platform.powerAssertions->release(*system));
    EXPECT_EQ(host.buses.run("wait_for(lambda: not inhibitors('Korvane'))"), "OK True");
}

// A login manager that is slow, or goes away while asked, does not cost the
// block: the call waits for its answer however late, and an ask that failed
// is made again; meanwhile the log says once that nothing keeps the machine
// awake. (The 30 s case outlasts sd-bus's own 25 s default time-out.)
TEST(PowerInhibitorsTest, AnIdleBlockIsHeldHoweverLateTheLoginManagerAnswers) {
    struct Case {
        const char* name;
        int stalled;          // seconds logind answers nothing
        bool killedAndBack;   // logind ends while asked, and a new one starts
    };
    for (const Case& c : {Case{"answers after 2 s", 2, false}, Case{"answers after 30 s", 30, false},
                          Case{"vanishes while asked and comes back", 60, true}}) {
        SCOPED_TRACE(c.name);
        HostOnBuses host({"logind"});
        ASSERT_TRUE(host.buses.ready());
        platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
        const auto restarts = platform::host::followLogindRestarts(*host.bus, host.platform, nullptr);
        ASSERT_TRUE(restarts);

        ASSERT_EQ(host.buses.run("stall_logind(" + std::to_string(c.stalled) + ")"), "OK None");
        const auto asked = std::chrono::steady_clock::now();
        const auto system =
            host.platform.powerAssertions->create(AssertionType::PreventUserIdleSystemSleep, "Korvane (System)", 255);
        ASSERT_TRUE(system);
        EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("(it has not answered yet)"); }));
        if (c.killedAndBack) {
            ASSERT_EQ(host.run("kill_logind()"), "OK True");
            host.platform.runLoop->runFor(1);
            ASSERT_EQ(host.run("start('logind')"), "OK None");
        } else {
            // Not asked while it is stopped: the helper's own calls would time out.
            host.runUntil([] { return false; }, std::chrono::seconds(c.stalled));
        }
        EXPECT_EQ(host.run("wait_for(lambda: inhibitors('Korvane'), 10)"),
                  "OK [('idle', 'Korvane', 'A keep-awake session is running', 'block')]")
            << allLines(*host.platform.log);
        EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::seconds(c.killedAndBack ? 1 : c.stalled));
        EXPECT_EQ(linesSaying(*host.platform.log, "The login manager does not keep the system awake"), 1);
        EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("keeps the system awake now"); }));

        // Released, the block goes; nothing more is asked for.
        EXPECT_TRUE(host.platform.powerAssertions->release(*system));
        EXPECT_EQ(host.run("wait_for(lambda: not inhibitors('Korvane'))"), "OK True");
    }
}

// An assertion released while its block is still asked for: the late lock is
// let go as soon as it comes.
TEST(PowerInhibitorsTest, ALockThatComesAfterTheReleaseIsLetGoAtOnce) {
    HostOnBuses host({"logind"});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    ASSERT_EQ(host.buses.run("stall_logind(2)"), "OK None");
    const auto system = host.platform.powerAssertions->create(AssertionType::PreventUserIdleSystemSleep, "system", 255);
    ASSERT_TRUE(system);
    host.platform.runLoop->runFor(0.5);
    EXPECT_TRUE(host.platform.powerAssertions->release(*system));
    host.runUntil([] { return false; }, std::chrono::seconds(2));
    // The mock lists a lock until its descriptor is closed.
    EXPECT_EQ(host.run("wait_for(lambda: calls('logind', 'Inhibit') and not inhibitors('Korvane'), 10)"), "OK True");
}

// A desktop service that takes seconds to answer holds nobody up: the main
// loop's timers keep firing while the call is out, and the call ends as a
// refusal once its time-out has passed. Counted in ticks rather than timed, so
// that a loaded machine cannot fail it: a call that held the loop would let
// no tick through before its refusal.
TEST(PowerInhibitorsTest, ASlowDesktopServiceDoesNotStopTheMainLoop) {
    HostOnBuses host({"logind", "screensaver"});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    ASSERT_EQ(host.buses.run("slow_screensaver_inhibit(2)"), "OK None");

    std::size_t ticks = 0;
    auto timer = host.platform.runLoop->scheduleTimer(0.05, true, [&](platform::Timer&) { ++ticks; });
    const auto display = host.platform.powerAssertions->create(AssertionType::PreventUserIdleDisplaySleep, "display", 255);
    const std::size_t ticksWhenAsked = ticks;
    ASSERT_TRUE(display);
    std::size_t ticksWhenRefused = 0;
    EXPECT_TRUE(host.runUntil([&] {
        ticksWhenRefused = ticks;
        return host.platform.log->contains("The desktop refused to keep the display on");
    }));
    timer->invalidate();

    EXPECT_EQ(ticksWhenAsked, 0u) << "the call was waited for";
    EXPECT_GE(ticksWhenRefused, 2u) << "the loop stood still while the call was out";
    // The refused assertion is not held.
    EXPECT_FALSE(host.platform.powerAssertions->release(*display));
}

TEST(PowerInhibitorsTest, WithoutALoginManagerTheAssertionsStayInProcess) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    EXPECT_TRUE(host.platform.log->contains("No login manager on the system bus"));
    const auto id = host.platform.powerAssertions->create(AssertionType::PreventUserIdleSystemSleep, "system", 255);
    ASSERT_TRUE(id);
    const auto listing = host.platform.powerAssertions->assertionsByProcess();
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), 1u);
    EXPECT_EQ(listing->front().pid, static_cast<std::int32_t>(::getpid()));
    EXPECT_TRUE(host.platform.powerAssertions->release(*id));
    EXPECT_TRUE(host.platform.log->contains("In-process power assertion 1 released"));
    EXPECT_TRUE(host.platform.closedDisplaySwitch->setClosedDisplayMode(true));
    EXPECT_TRUE(host.platform.log->contains("the switch is simulated"));
}

}  // namespace
