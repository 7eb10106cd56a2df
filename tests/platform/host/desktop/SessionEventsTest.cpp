// What logind and the power daemon tell: sleep, wake and power-off, the lid,
// the screen lock of our own session and remote sessions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/lid/PolledLid.h"
#include "platform/host/lid/UPowerLid.h"
#include "platform/host/logind/LogindSession.h"
#include "platform/host/logind/SleepWatch.h"
#include "platform/ui/Workspace.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

// A Python expression evaluated by the mock buses. It is true while an inhibitor listed for
// 'Korvane' has 'sleep:shutdown' as its first field and 'delay' as its fourth, so the buses answer
// "OK True" only while the delay lock is held.
constexpr const char* kDelayHeld =
    "[i for i in inhibitors('Korvane') if i[0] == 'sleep:shutdown' and i[3] == 'delay'] != []";

// SleepWatch takes its delay lock as it is made, lets each PrepareFor signal reach the workspace's
// observers while the lock is still held, gives the lock up after going to sleep or power-off, and
// takes it again on waking.
TEST(SessionEventsTest, SleepWakeAndPowerOffReachTheWorkspaceWhileTheDelayIsHeld) {
    HostOnBuses host({"logind"});
    ASSERT_TRUE(host.buses.ready());
    platform::NotificationCenter center;
    platform::ui::Workspace workspace(center, *host.platform.log);
    auto watch = platform::host::SleepWatch::make(*host.bus, workspace);
    ASSERT_TRUE(watch);
    // The lock must already be held right after make, before logind has sent any signal.
    EXPECT_EQ(host.buses.run(kDelayHeld), "OK True");

    // Each reaction runs while logind still waits for us.
    std::vector<std::string> seen;
    // Each notice is tagged with whether the watch still held its delay when the observer ran. A "
    // (delayed)" suffix therefore shows that the workspace reacted before logind was let go.
    center.addObserver("", nullptr, [&](const platform::Notification& notice) {
        seen.push_back(notice.name + (watch->holdsDelay() ? " (delayed)" : ""));
    });
    // Emits a logind signal through the mock with its boolean argument, then turns the main loop
    // until a new notice arrives. A failed ASSERT inside this lambda only returns from the lambda,
    // so the lambda must keep returning void.
    const auto signal = [&](const char* member, bool going) {
        // The count taken before the emit lets the wait tell the new notice apart from earlier
        // ones.
        const size_t before = seen.size();
        ASSERT_EQ(host.buses.run(std::string("emit_logind('") + member + "', " + (going ? "True" : "False") + ")"),
                  "OK None");
        ASSERT_TRUE(host.runUntil([&] { return seen.size() > before; }));
    };

    signal("PrepareForSleep", true);
    EXPECT_EQ(seen.back(), "WorkspaceWillSleep (delayed)");
    // The notice was posted under the delay, and the lock is released right after it, so logind
    // may go on to sleep.
    EXPECT_FALSE(watch->holdsDelay());
    // The release is seen by the bus asynchronously, so the mock polls until no delay inhibitor
    // remains instead of checking once.
    EXPECT_EQ(host.buses.run("wait_for(lambda: not (" + std::string(kDelayHeld) + "))"), "OK True");

    signal("PrepareForSleep", false);
    EXPECT_EQ(seen.back(), "WorkspaceDidWake (delayed)");
    // On waking, the watch takes the delay again, and the mock already sees it when the wake
    // notice has arrived.
    EXPECT_EQ(host.buses.run(kDelayHeld), "OK True");

    signal("PrepareForShutdown", true);
    EXPECT_EQ(seen.back(), "WorkspaceWillPowerOff (delayed)");
    // Power-off releases the delay just as sleep does.
    EXPECT_FALSE(watch->holdsDelay());
}

// installHostSystemServices picks the lid source. With the power daemon on the bus it picks
// UPowerLid. With only logind it picks PolledLid. On a machine with no lid it reports nullopt and
// logs why. With no bus it reads the ACPI button state file under the machine root.
TEST(SessionEventsTest, TheLidComesFromThePowerDaemonElseTheAcpiButtonElseLogind) {
    {
        HostOnBuses host({"logind", "upower"});
        ASSERT_TRUE(host.buses.ready());
        platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
        auto& lid = *host.platform.lid;
        // The dynamic_cast checks which implementation was installed, not only that a lid exists.
        ASSERT_NE(dynamic_cast<platform::host::UPowerLid*>(&lid), nullptr);
        EXPECT_EQ(lid.isClosed(), false);
        std::vector<bool> changes;
        lid.setObserver([&](bool closed) { changes.push_back(closed); });
        ASSERT_EQ(host.buses.run("set_upower_lid(True)"), "OK None");
        // The UPowerLid observer is called from the bus signal on the run loop, so the test waits
        // for it before checking isClosed.
        ASSERT_TRUE(host.runUntil([&] { return !changes.empty(); }));
        EXPECT_EQ(changes, std::vector<bool>{true});
        EXPECT_EQ(lid.isClosed(), true);
    }
    {
        HostOnBuses host({"logind"});
        ASSERT_TRUE(host.buses.ready());
        platform::host::installHostSystemServices(host.platform, hostFixture("laptop"), host.bus.get());
        auto& lid = *host.platform.lid;
        ASSERT_NE(dynamic_cast<platform::host::PolledLid*>(&lid), nullptr);
        EXPECT_EQ(lid.isClosed(), false);
        std::vector<bool> changes;
        lid.setObserver([&](bool closed) { changes.push_back(closed); });
        ASSERT_EQ(host.buses.run("set_logind_lid(True)"), "OK None");
        // isClosed already reads true before the loop turns, while the observer fires only on a
        // later turn of the loop.
        EXPECT_EQ(lid.isClosed(), true);
        ASSERT_TRUE(host.runUntil([&] { return !changes.empty(); }));
        EXPECT_EQ(changes, std::vector<bool>{true});
    }
    {
        // logind answers "open" on a machine without a lid: nothing to watch.
        HostOnBuses host({"logind"});
        ASSERT_TRUE(host.buses.ready());
        platform::host::installHostSystemServices(host.platform, hostFixture("desktop"), host.bus.get());
        // nullopt, not false, is the answer for a machine that has no lid.
        EXPECT_EQ(host.platform.lid->isClosed(), std::nullopt);
        EXPECT_TRUE(host.platform.log->contains("No lid found on this machine"));
    }
    {
        // A platform without a bus needs its log, clock and run loop set before
        // installHostSystemServices is called with only a root.
        platform::Platform bare;
        bare.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
        bare.clock = std::make_unique<platform::RealClock>();
        bare.runLoop = std::make_unique<platform::RunLoop>(*bare.clock, *bare.log);
        FixtureCopy machine("laptop");
        std::filesystem::create_directories(machine.root() / "proc/acpi/button/lid/LID0");
        // The line follows the layout of the kernel's ACPI button file, "state:" padded with
        // spaces before open or closed.
        std::ofstream(machine.root() / "proc/acpi/button/lid/LID0/state") << "state:      closed\n";
        platform::host::installHostSystemServices(bare, machine.root());
        EXPECT_EQ(bare.lid->isClosed(), true);

        platform::Platform desktop;
        desktop.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
        // This platform gets only a log, and it still ends up with a lid object that answers
        // nullopt.
        platform::host::installHostSystemServices(desktop, hostFixture("desktop"));
        EXPECT_EQ(desktop.lid->isClosed(), std::nullopt);
        EXPECT_TRUE(desktop.log->contains("No lid found on this machine"));
    }
}

// The sw capabilities file holds hex words separated by spaces, most significant word first, and
// the lid switch is bit 0 of the last word. So "0 1" and "21" are true, while "1 0" and "2" are
// false. An empty file or a missing file is false, and nullopt is kept for a root with no readable
// input folder.
TEST(SessionEventsTest, ALidSwitchIsTheLowestBitOfAnInputDevicesSwitchMask) {
    const struct {
        const char* mask;
        std::optional<bool> found;
    } cases[] = {{"1", true}, {"0 1", true}, {"21", true}, {"2", false}, {"1 0", false}, {"", false}, {nullptr, false}};
    for (const auto& example : cases) {
        FixtureCopy machine("desktop");
        // Removing the fixture's own input devices leaves input7 as the only device that decides
        // the answer.
        std::filesystem::remove_all(machine.root() / "sys/class/input");
        std::filesystem::create_directories(machine.root() / "sys/class/input/input7/capabilities");
        if (example.mask) std::ofstream(machine.root() / "sys/class/input/input7/capabilities/sw") << example.mask << "\n";
        EXPECT_EQ(platform::host::PolledLid::hasLidSwitch(machine.root()), example.found)
            << (example.mask ? example.mask : "no mask");
    }
    EXPECT_EQ(platform::host::PolledLid::hasLidSwitch("/nonexistent-root"), std::nullopt);
}

// One logind session object serves two notification centres. Lock changes go to the distributed
// centre as screenIsLocked and screenIsUnlocked, together with the record key. Active changes go
// to the workspace centre. The Remote property feeds remoteUserConnected.
TEST(SessionEventsTest, OurSessionLocksTellsItsLockAndItsSwitchesAndKnowsRemoteSessions) {
    HostOnBuses host({"logind"});
    ASSERT_TRUE(host.buses.ready());
    platform::NotificationCenter distributed;
    platform::NotificationCenter workspace;
    auto session = platform::host::LogindSession::make(*host.bus, distributed, workspace);
    ASSERT_TRUE(session);
    const std::string lockedKey(platform::system::kSessionScreenIsLockedKey);
    // The record carries the locked key only while LockedHint is true.
    EXPECT_FALSE(session->currentSessionRecord()->contains(lockedKey));
    // The answer comes on the main loop; until then it is unknown.
    EXPECT_TRUE(host.runUntil([&] { return session->remoteUserConnected() == false; }));

    std::vector<std::string> notices;
    distributed.addObserver("", nullptr, [&](const platform::Notification& n) { notices.push_back(n.name); });
    EXPECT_TRUE(session->lockScreen());
    // The mock saw exactly one Lock call, and that call had no arguments.
    EXPECT_EQ(host.buses.run("wait_for(lambda: session_calls('Lock'))"), "OK [[]]");
    ASSERT_EQ(host.buses.run("set_session_property('LockedHint', True)"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return !notices.empty(); }));
    EXPECT_TRUE(session->currentSessionRecord()->contains(lockedKey));
    ASSERT_EQ(host.buses.run("set_session_property('LockedHint', False)"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices, (std::vector<std::string>{"com.apple.screenIsLocked", "com.apple.screenIsUnlocked"}));

    // Another user's session takes the seat, then ours takes it back; a
    // change of another property tells nothing.
    std::vector<std::string> switches;
    workspace.addObserver("", nullptr, [&](const platform::Notification& n) { switches.push_back(n.name); });
    ASSERT_EQ(host.buses.run("set_session_property('Active', False)"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return !switches.empty(); }));
    // IdleHint is changed between the two Active changes. If it posted anything, the second entry
    // would be wrong when the count reaches two.
    ASSERT_EQ(host.buses.run("set_session_property('IdleHint', True)"), "OK None");
    ASSERT_EQ(host.buses.run("set_session_property('Active', True)"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return switches.size() == 2; }));
    EXPECT_EQ(switches, (std::vector<std::string>{std::string(platform::ui::Workspace::sessionDidResignActiveNotification),
                                                  std::string(platform::ui::Workspace::sessionDidBecomeActiveNotification)}));
    // A seat switch adds nothing to the distributed centre, which still holds only the two lock
    // notices.
    EXPECT_EQ(notices.size(), 2u) << "a switch is no lock";

    ASSERT_EQ(host.buses.run("set_session_property('Remote', True)"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return session->remoteUserConnected() == true; }));
}

}  // namespace

// Whether a session of this user is remote is kept current, so that the lock
// and the screen saver find it answered at their first look, however late
// that comes: asked at once, asked again as sessions come and go; an answer
// logind gives late is awaited, never taken as no.
TEST(SessionEventsTest, RemoteSessionsAreKnownBeforeTheFirstLookAndFollowedAsTheyComeAndGo) {
    // Each case sets up the mocks before the session is made. listingDelay is how many seconds the
    // mock holds back its session listing, and 0 means it answers at once.
    const struct {
        const char* name;
        const char* before;  // what the mocks do before our session is made
        double listingDelay;
    } cases[] = {
        {"a remote session at the start", "add_user_session('r1', True)", 0},
        {"a logind that lists late", "add_user_session('r1', True) and slow_session_listing(1.5)", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostOnBuses host({"logind"});
        ASSERT_TRUE(host.buses.ready());
        // add_user_session answers with the new session's path. In the delayed case, Python's
        // "and" yields slow_session_listing's None instead.
        ASSERT_EQ(host.buses.run(c.before), c.listingDelay > 0 ? "OK None" : "OK '/org/freedesktop/login1/session/r1'");
        platform::NotificationCenter distributed;
        platform::NotificationCenter workspace;
        auto session = platform::host::LogindSession::make(*host.bus, distributed, workspace);
        ASSERT_TRUE(session);
        if (c.listingDelay > 0) {
            // Running half the delay, 0.75 s for 1.5, leaves the listing still pending, so the
            // answer must show as awaited and not as false.
            host.platform.runLoop->runFor(c.listingDelay / 2);
            EXPECT_TRUE(session->remoteUserAwaited()) << "a late answer is awaited, not taken as no";
            ASSERT_TRUE(host.runUntil([&] { return !session->remoteUserAwaited(); }));
        } else {
            // Nobody looks meanwhile: the answer is had all the same.
            host.platform.runLoop->runFor(0.5);
        }
        EXPECT_FALSE(session->remoteUserAwaited());
        EXPECT_EQ(session->remoteUserConnected(), true);
        EXPECT_TRUE(host.platform.log->contains("A login session of this user is remote"));
        // Only the case that answers at once goes on to follow sessions ending, starting and
        // logind restarting.
        if (c.listingDelay > 0) continue;

        // The session ends, and another starts: each told before anyone looks.
        ASSERT_EQ(host.buses.run("remove_user_session('r1')"), "OK None");
        // Removing a session is reported late, so this wait gets a longer 5 s limit.
        ASSERT_TRUE(host.runUntil([&] { return session->remoteUserConnected() == false; }, std::chrono::seconds(5)));
        ASSERT_EQ(host.buses.run("add_user_session('r2', True)"), "OK '/org/freedesktop/login1/session/r2'");
        host.platform.runLoop->runFor(0.5);
        EXPECT_EQ(session->remoteUserConnected(), true);

        // logind starts again knowing only our session: asked again as it takes its name.
        ASSERT_EQ(host.buses.run("restart('logind')"), "OK None");
        // After the restart, the session asks again once logind is back on the bus. The new logind
        // knows only our local session, so the answer turns false.
        ASSERT_TRUE(host.runUntil([&] { return session->remoteUserConnected() == false; }, std::chrono::seconds(5)))
            << "the restarted logind lists no remote session";
    }
}
