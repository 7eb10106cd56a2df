// The idle time from each source in turn, and the desktop's screen saver.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/idle/HostInputActivity.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

TEST(IdleAndScreenSaverTest, TheIdleTimeComesFromTheFirstSourceThatAnswers) {
    HostOnBuses host({"logind", "mutter-idle", "screensaver"});
    ASSERT_TRUE(host.buses.ready());
    // Installs the host's system services against the mocked buses with the "laptop" fixture; the
    // idle source is picked from whichever mocked services answer.
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    // The cast reaches idleNanoseconds, which the tests below poll; a null result means another
    // input-activity type was installed, and the test stops there.
    auto* idle = dynamic_cast<platform::host::HostInputActivity*>(host.platform.inputActivity.get());
    ASSERT_NE(idle, nullptr);

    // Each answer comes on the main loop; between answers the idle time goes on with the clock.
    const auto idleFor = [&](double seconds) {
        // runUntil runs the main loop in 0.02 s steps for up to its default 5 s, so each answer
        // has time to arrive.
        return host.runUntil([&] {
            const auto idleNow = idle->idleNanoseconds();
            // Passes only when the idle time is known and within half a second of the expected
            // value; for example, 7.3 s reported against 7.0 passes, but 7.6 s does not.
            return idleNow && std::abs(static_cast<double>(*idleNow) / 1e9 - seconds) < 0.5;
        });
    };
    EXPECT_TRUE(idleFor(7.0));  // the compositor's
    EXPECT_NEAR(idle->secondsSinceLastInputEvent(), 7.0, 0.5);
    // Stopping the answering mock makes the next source take over, in this order: compositor,
    // screen saver, logind.
    ASSERT_EQ(host.buses.run("stop('mutter-idle')"), "OK True");
    EXPECT_TRUE(idleFor(4.0));  // the screen saver's, in milliseconds
    ASSERT_EQ(host.buses.run("stop('screensaver')"), "OK True");
    EXPECT_TRUE(idleFor(0.0));  // logind: not idle
    ASSERT_EQ(host.buses.run("set_logind_idle(3)"), "OK None");
    EXPECT_TRUE(idleFor(3.0));
    // Losing those services leaves the system bus connection itself in place.
    EXPECT_TRUE(host.bus->connected(platform::host::dbus::BusKind::System));
}

TEST(IdleAndScreenSaverTest, WithoutAnySourceTheIdleTimeIsUnknown) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
    // An unknown idle time is empty here, while secondsSinceLastInputEvent reports 0.0 rather than
    // failing.
    EXPECT_EQ(host.platform.inputActivity->idleNanoseconds(), std::nullopt);
    EXPECT_EQ(host.platform.inputActivity->secondsSinceLastInputEvent(), 0.0);
    EXPECT_FALSE(host.platform.screenSaver->start()) << "nothing could start it";
    EXPECT_TRUE(host.platform.log->contains("No idle-time source on this machine"));
    EXPECT_TRUE(host.platform.log->contains("No screen saver answers on this desktop"));
}

TEST(IdleAndScreenSaverTest, TheScreenSaverStartsAndItsChangesAreTold) {
    // The same check runs against each of the two mocked screen saver services in turn.
    for (const char* desktop : {"gnome-screensaver", "screensaver"}) {
        SCOPED_TRACE(desktop);
        HostOnBuses host({desktop});
        ASSERT_TRUE(host.buses.ready());
        platform::NotificationCenter distributed;
        auto saver = platform::host::DesktopScreenSaver::make(*host.bus, distributed);
        ASSERT_TRUE(saver);
        std::vector<std::string> notices;
        // An empty name and a null object make this observer receive every notification, so any
        // extra notice would show in the comparison below.
        distributed.addObserver("", nullptr, [&](const platform::Notification& n) { notices.push_back(n.name); });
        EXPECT_TRUE(saver->start());
        // The notice comes on the main loop after start returns, so the loop runs until one is
        // collected.
        ASSERT_TRUE(host.runUntil([&] { return !notices.empty(); }));
        EXPECT_EQ(notices, std::vector<std::string>{"com.apple.screensaver.didstart"});
    }
}

}  // namespace
