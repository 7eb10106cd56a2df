// Power assertions and closed-display mode as logind and desktop inhibitors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/host/HostSystemServices.h"
#include "platform/host/logind/LidSwitchInhibitor.h"
#include "platform/host/power/HostPowerAssertions.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::system::AssertionType;

constexpr const char* kKorvaneInhibitors = "sorted(inhibitors('Korvane'))";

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
    EXPECT_EQ(host.buses.run(kKorvaneInhibitors), "OK [('idle', 'Korvane', 'Korvane (Trigger - System)', 'block')]");
    // The desktop's suspend inhibitor (flag 4) comes with the system one; the
    // display is kept on by the screen saver's.
    EXPECT_EQ(host.buses.run("calls('gnome-session', 'Inhibit')"),
              "OK [['Korvane', 0, 'Korvane (Trigger - System)', 4]]");
    EXPECT_EQ(host.buses.run("wait_for(lambda: calls('screensaver', 'Inhibit'))"),
              "OK [['Korvane', 'Korvane (Trigger - Display)']]");
    host.platform.runLoop->runFor(0.1);  // the cookies' answers

    // logind's listing comes on the main loop.
    std::optional<std::vector<platform::system::ProcessAssertions>> listing;
    ASSERT_TRUE(host.runUntil([&] { return (listing = assertions.assertionsByProcess()).has_value(); }));
    const auto self = std::find_if(listing->begin(), listing->end(),
                                   [](const auto& process) { return process.pid == ::getpid(); });
    ASSERT_NE(self, listing->end());
    ASSERT_EQ(self->assertions.size(), 2u);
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

    // A refusal comes as an answer: it is said, and the refused assertion is not held.
    ASSERT_EQ(host.buses.run("refuse_inhibit()"), "OK None");
    closedDisplay.setClosedDisplayMode(true);
    const auto system = host.platform.powerAssertions->create(AssertionType::PreventUserIdleSystemSleep, "system", 255);
    EXPECT_TRUE(host.runUntil([&] {
        return host.platform.log->contains("The login manager refused closed-display mode") &&
               host.platform.log->contains("The login manager refused to keep the system awake");
    }));
    EXPECT_FALSE(system && host.platform.powerAssertions->release(*system));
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
