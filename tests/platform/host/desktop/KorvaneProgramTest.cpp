// The real korvane program against private buses: what logind lists while it
// runs a session, and after it is gone; and a start with no bus at all.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

void startSessionAtLaunch(const TemporaryFolder& home) {
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
}

// Triggers on at launch, with one enabled trigger of that name and those criteria (property-list keys).
void storeOneTrigger(const TemporaryFolder& home, const std::string& name, const std::string& criteria) {
    writePreferences(home, "<key>Enable Triggers On Launch</key><true/>"
                           "<key>Trigger Data</key><array><dict><key>Name</key><string>" +
                               name + "</string><key>Enabled</key><true/>" + criteria + "</dict></array>");
}

// A headless run has the main thread alone: what it waits on, the buses
// too, is watched by its main loop.
constexpr long kHeadlessThreads = 1;

long threadsOf(pid_t pid) {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    return error ? -1 : std::distance(tasks, std::filesystem::directory_iterator());
}

constexpr const char* kIdleBlockFromKorvane =
    "wait_for(lambda: [i for i in inhibitors('Korvane') if i[0] == 'idle' and i[3] == 'block'])";
constexpr const char* kSleepBlocks = "[i for i in inhibitors() if 'sleep' in i[0].split(':') and i[3] == 'block']";
constexpr const char* kBlocksFromKorvane = "[i for i in inhibitors('Korvane') if i[3] == 'block']";
constexpr const char* kNoBlockFromKorvane =
    "wait_for(lambda: not [i for i in inhibitors('Korvane') if i[3] == 'block'])";

TEST(KorvaneProgramTest, HoldsAnIdleBlockWhileItsSessionRunsAndNothingOnceItIsGone) {
    for (const int signal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGKILL");
        DesktopBuses buses({"logind", "screensaver"});
        ASSERT_TRUE(buses.ready());
        TemporaryFolder home;
        startSessionAtLaunch(home);
        RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
        ASSERT_TRUE(korvane.started());
        ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();

        EXPECT_NE(buses.run(kIdleBlockFromKorvane), "OK []") << korvane.log();
        EXPECT_EQ(buses.run(kSleepBlocks), "OK []");
        // The display is kept on too, unless display sleep is allowed.
        EXPECT_EQ(buses.run("calls('screensaver', 'Inhibit')"),
                  "OK [['Korvane', 'A keep-awake session keeps the display on']]");
        EXPECT_EQ(threadsOf(korvane.pid()), kHeadlessThreads);

        const int status = korvane.stop(signal);
        if (signal == SIGINT) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
            EXPECT_EQ(buses.run("wait_for(lambda: calls('screensaver', 'UnInhibit'))"), "OK [[1]]");
        }
        EXPECT_EQ(buses.run(kNoBlockFromKorvane), "OK True");
    }
}

TEST(KorvaneProgramTest, AWifiTriggerRunsItsSessionWhileTheMachineIsOnThatNetwork) {
    DesktopBuses buses({"logind", "networkmanager"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    storeOneTrigger(home, "At home", "<key>SSID</key><string>Home</string>");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_EQ(korvane.count("No Wi-Fi source"), 0) << korvane.log();
    EXPECT_EQ(buses.run(kBlocksFromKorvane), "OK []");

    ASSERT_EQ(buses.run("join_wifi('Elsewhere')").rfind("OK", 0), 0u);
    EXPECT_EQ(buses.run("time.sleep(1.5)"), "OK None");
    EXPECT_EQ(buses.run(kBlocksFromKorvane), "OK []") << korvane.log();

    ASSERT_EQ(buses.run("leave_wifi('Elsewhere')"), "OK None");
    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    EXPECT_NE(buses.run(kIdleBlockFromKorvane), "OK []") << korvane.log();

    ASSERT_EQ(buses.run("leave_wifi('Home')"), "OK None");
    EXPECT_EQ(buses.run(kNoBlockFromKorvane), "OK True") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

TEST(KorvaneProgramTest, AVpnTriggerRunsItsSessionWhileItsTunnelIsUpBesideAnother) {
    DesktopBuses buses({"logind", "networkmanager"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    // Stored by its UUID, as an earlier picker stored it.
    storeOneTrigger(home, "Tunnel", "<key>VPN</key><string>5c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f</string>");
    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();

    ASSERT_EQ(buses.run("connect_vpn('Office VPN', 'vpn', '0b6f7a3e-94d5-4a8e-9d1c-3f0c2d5e7a10')"), "OK None");
    EXPECT_EQ(buses.run("time.sleep(1.5)"), "OK None");
    EXPECT_EQ(buses.run(kBlocksFromKorvane), "OK []") << "another VPN";

    ASSERT_EQ(buses.run("connect_vpn('home-tunnel', 'wireguard', '5c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f')"), "OK None");
    EXPECT_NE(buses.run(kIdleBlockFromKorvane), "OK []") << korvane.log();

    ASSERT_EQ(buses.run("disconnect_vpn('home-tunnel')"), "OK None");
    EXPECT_EQ(buses.run(kNoBlockFromKorvane), "OK True") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

// Another user taking the seat (logind makes our session inactive) ends the
// trigger's session when "End Sessions when FUS" asks for it; back on our
// session, the triggers start again after their pause and take it up anew.
TEST(KorvaneProgramTest, SwitchingUsersEndsTheSessionAndTheTriggersComeBackAfterTheSwitchBack) {
    DesktopBuses buses({"logind", "networkmanager"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    writePreferences(home, "<key>End Sessions when FUS</key><integer>1</integer>"
                           "<key>Enable Triggers On Launch</key><true/>"
                           "<key>Trigger Data</key><array><dict><key>Name</key><string>At home</string>"
                           "<key>Enabled</key><true/><key>SSID</key><string>Home</string></dict></array>");
    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    ASSERT_NE(buses.run(kIdleBlockFromKorvane), "OK []") << korvane.log();

    ASSERT_EQ(buses.run("set_session_property('Active', False)"), "OK None");
    EXPECT_TRUE(korvane.waitForLog("Killed session for fast user switching", std::chrono::seconds(20))) << korvane.log();
    EXPECT_EQ(buses.run(kNoBlockFromKorvane), "OK True") << korvane.log();
    EXPECT_EQ(buses.run("korvane('session is active')"), "OK False") << korvane.log();

    // The pause is 30 s; the limit leaves room for a loaded machine.
    ASSERT_EQ(buses.run("set_session_property('Active', True)"), "OK None");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::string blocks = "OK []";
    while (blocks == "OK []" && std::chrono::steady_clock::now() < end) blocks = buses.run(kIdleBlockFromKorvane);
    EXPECT_NE(blocks, "OK []") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

TEST(KorvaneProgramTest, StartsWithoutAnyBusSaysSoOnceAndQuitsOnInterrupt) {
    TemporaryFolder home;
    startSessionAtLaunch(home);
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
    RunningKorvane korvane(home, nowhere, nowhere);
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_EQ(korvane.count("The system bus cannot be reached"), 1) << korvane.log();
    EXPECT_EQ(korvane.count("The session bus cannot be reached"), 1) << korvane.log();
    EXPECT_EQ(korvane.count("power assertions are held in-process only"), 1) << korvane.log();
    EXPECT_EQ(threadsOf(korvane.pid()), kHeadlessThreads);

    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
    EXPECT_NE(korvane.log().find("Korvane has quit"), std::string::npos) << korvane.log();
}

// A system bus whose daemon is stopped holds the start about a second (before,
// sd-bus waited 90 s for it, and the session bus was lost meanwhile): scripting
// answers while the bus is late, and once it answers the session's idle block
// is taken.
TEST(KorvaneProgramTest, AStoppedSystemBusDoesNotHoldTheStart) {
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    startSessionAtLaunch(home);
    ASSERT_EQ(buses.run("pause_bus(True, True)"), "OK None");
    const auto launched = std::chrono::steady_clock::now();
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    // Generous for a loaded machine: the bus itself is given one second.
    EXPECT_LT(std::chrono::steady_clock::now() - launched, std::chrono::seconds(15)) << korvane.log();
    EXPECT_EQ(korvane.count("The system bus does not answer yet"), 1) << korvane.log();
    EXPECT_EQ(buses.run("korvane('session is active')"), "OK True") << korvane.log();

    ASSERT_EQ(buses.run("pause_bus(True, False)"), "OK None");
    EXPECT_NE(buses.run("wait_for(lambda: [i for i in inhibitors('Korvane') if i[0] == 'idle'], 10)"), "OK []")
        << korvane.log();
    EXPECT_TRUE(korvane.waitForLog("The system bus answers now", std::chrono::seconds(10))) << korvane.log();
    EXPECT_EQ(korvane.count("went away"), 0) << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

// A system bus that answers late brings the services it lacked at the start
// as if they had just appeared: the network manager's Wi-Fi network and
// logind's idle hint start the trigger's session, and the lid, the login
// session and the Bluetooth daemon are used.
TEST(KorvaneProgramTest, AStoppedSystemBusBringsItsServicesOnceItAnswers) {
    DesktopBuses buses({"logind", "upower", "networkmanager", "bluez"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    // Idle for more than a minute, by logind's hint alone: no display here.
    storeOneTrigger(home, "At home, idle",
                    "<key>SSID</key><string>Home</string><key>IdleTimeOperator</key><integer>0</integer>"
                    "<key>IdleTime</key><string>1</string>");
    ASSERT_EQ(buses.run("set_logind_idle(600)"), "OK None");
    ASSERT_EQ(buses.run("join_wifi('Home')").rfind("OK", 0), 0u);
    ASSERT_EQ(buses.run("pause_bus(True, True)"), "OK None");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_EQ(korvane.count("The system bus does not answer yet"), 1) << korvane.log();
    EXPECT_EQ(buses.run("korvane('session is active')"), "OK False") << korvane.log();

    ASSERT_EQ(buses.run("pause_bus(True, False)"), "OK None");
    EXPECT_TRUE(korvane.waitForLog(
        "Korvane uses the lid, the login session, the network manager, the Bluetooth daemon now",
        std::chrono::seconds(20)))
        << korvane.log();
    EXPECT_NE(buses.run("wait_for(lambda: [i for i in inhibitors('Korvane') if i[0] == 'idle'], 10)"), "OK []")
        << korvane.log();
    EXPECT_EQ(buses.run("korvane('session is active')"), "OK True") << korvane.log();
    ASSERT_EQ(buses.run("leave_wifi('Home')"), "OK None");
    EXPECT_EQ(buses.run(kNoBlockFromKorvane), "OK True") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

// A session bus that answers late: once it answers, scripts reach Korvane and
// its item is in the panel.
TEST(KorvaneProgramTest, AStoppedSessionBusGetsTheScriptingServiceAndThePanelItemOnceItAnswers) {
    ProgramOnDesktop desktop({"logind", "sni-watcher"});
    ASSERT_TRUE(desktop.ready());
    auto& buses = desktop.buses;
    ASSERT_EQ(buses.run("pause_bus(False, True)"), "OK None");
    const auto korvane = desktop.start({"NO_AT_BRIDGE=1"});
    ASSERT_TRUE(korvane->started());
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    EXPECT_EQ(korvane->count("The session bus does not answer yet"), 1) << korvane->log();

    ASSERT_EQ(buses.run("pause_bus(False, False)"), "OK None");
    EXPECT_EQ(buses.run("wait_for(panel_item, 10) is not None"), "OK True") << korvane->log();
    EXPECT_EQ(buses.run("korvane('session is active')"), "OK False") << korvane->log();
    EXPECT_EQ(korvane->count("scripts cannot reach Korvane"), 0) << korvane->log();
    const int status = korvane->stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
}

// A session bus that answers late brings the desktop's services it lacked at
// the start: the running session keeps the desktop from suspending through
// its session manager and the display on through the screen saver's
// inhibitor from then on, and a session that ends is told through the
// notification server.
TEST(KorvaneProgramTest, AStoppedSessionBusBringsTheDesktopsServicesOnceItAnswers) {
    DesktopBuses buses({"logind", "notifications", "screensaver", "gnome-session"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    startSessionAtLaunch(home);
    ASSERT_EQ(buses.run("pause_bus(False, True)"), "OK None");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_EQ(korvane.count("The session bus does not answer yet"), 1) << korvane.log();
    EXPECT_EQ(korvane.count("No notification server"), 0) << korvane.log();

    ASSERT_EQ(buses.run("pause_bus(False, False)"), "OK None");
    EXPECT_TRUE(korvane.waitForLog("The session bus answers: Korvane uses the inhibitor of the desktop's session "
                                   "manager, the inhibitor of the desktop's screen saver, the screen saver, the screen "
                                   "saver's idle time, the notification server now",
                                   std::chrono::seconds(20)))
        << korvane.log();
    EXPECT_EQ(buses.run("wait_for(lambda: calls('screensaver', 'Inhibit'), 10)"),
              "OK [['Korvane', 'A keep-awake session keeps the display on']]")
        << korvane.log();
    // The session manager's flag 4: no automatic suspend.
    EXPECT_EQ(buses.run("wait_for(lambda: [c[3] for c in calls('gnome-session', 'Inhibit')], 10)"), "OK [4]")
        << korvane.log();

    ASSERT_EQ(buses.run("korvane('start new session', {'duration': '1', 'interval': '1', "
                        "'displaySleepAllowed': 'no'})"),
              "OK True")
        << korvane.log();
    EXPECT_EQ(buses.run("wait_for(lambda: [c[3] for c in calls('notifications', 'Notify') if c[3] == "
                        "'Session ended'], 10)"),
              "OK ['Session ended']")
        << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

// With no system bus at all, the idle time a late session bus brings is the
// only one: an idle-time trigger starts its session once the bus answers.
TEST(KorvaneProgramTest, AStoppedSessionBusBringsTheOnlyIdleTimeOnceItAnswers) {
    DesktopBuses buses({"screensaver"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    // The screen saver says idle for 4 s: more than 0 minutes.
    storeOneTrigger(home, "Idle", "<key>IdleTimeOperator</key><integer>0</integer><key>IdleTime</key><string>0</string>");
    ASSERT_EQ(buses.run("pause_bus(False, True)"), "OK None");
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
    RunningKorvane korvane(home, nowhere, buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();

    ASSERT_EQ(buses.run("pause_bus(False, False)"), "OK None");
    EXPECT_TRUE(korvane.waitForLog("The session bus answers: Korvane uses the screen saver, the screen saver's idle "
                                   "time now",
                                   std::chrono::seconds(20)))
        << korvane.log();
    EXPECT_EQ(buses.run("wait_for(lambda: korvane('session is active'), 10)"), "OK True") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

// The session bus ending under a running Korvane: it goes on without it and
// quits cleanly, leaving nothing of the lost connection behind (the sanitizer
// build fails the exit on a leak).
TEST(KorvaneProgramTest, QuitsCleanlyAfterTheSessionBusWentAway) {
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    startSessionAtLaunch(home);
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    ASSERT_EQ(buses.run("stop_bus(DBusTestCase.session_bus_pid)"), "OK None");
    ASSERT_TRUE(korvane.waitForLog("The session bus went away", std::chrono::seconds(10))) << korvane.log();
    EXPECT_NE(buses.run(kIdleBlockFromKorvane), "OK []") << korvane.log();
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

std::string preferencesOf(const TemporaryFolder& home) {
    std::ifstream in(home.path() / ".config/Korvane/com.qz.Korvane.plist", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every signal that would end the program runs its shut-down instead: the
// running session ends and its statistics are stored. SIGPIPE, sent or met
// when the log's reader has gone (`korvane 2>&1 | head`), ends nothing.
TEST(KorvaneProgramTest, EachQuitSignalEndsTheSessionAndStoresItsStatistics) {
    struct Case {
        const char* name;
        int signal;
        bool logReaderGone;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false},  {"SIGUSR1", SIGUSR1, false},
        {"SIGUSR2", SIGUSR2, false}, {"SIGALRM", SIGALRM, false}, {"SIGPIPE, then SIGTERM", SIGPIPE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder home;
        startSessionAtLaunch(home);
        const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
        RunningKorvane korvane(home, nowhere, nowhere);
        ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
        ASSERT_EQ(preferencesOf(home).find("Total Session Run Time"), std::string::npos);

        int status = 0;
        if (c.logReaderGone) {
            korvane.closeLog();
            kill(korvane.pid(), SIGPIPE);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ASSERT_EQ(waitpid(korvane.pid(), &status, WNOHANG), 0) << "ended by " << c.name;
            status = korvane.stop(SIGTERM);
        } else {
            status = korvane.stop(c.signal);
            EXPECT_NE(korvane.log().find("Session has ended"), std::string::npos) << korvane.log();
            EXPECT_NE(korvane.log().find("Korvane has quit"), std::string::npos) << korvane.log();
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
        const std::string stored = preferencesOf(home);
        EXPECT_NE(stored.find("<key>Session Durations</key>"), std::string::npos) << stored;
        EXPECT_NE(stored.find("<key>Total Session Run Time</key>"), std::string::npos) << stored;
    }
}

}  // namespace
