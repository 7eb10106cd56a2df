// Scripting the real korvane program over a private session bus, with
// korvane-ctl as the separate process a shell would run.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <systemd/sd-bus.h>

#include "bench/ProcessCost.h"
#include "platform/host/scripting/ScriptingBusService.h"
#include "platform/system/ScriptingBridge.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/RunProgram.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/HostOnBuses.h"
#include "tests/platform/host/desktop/KorvaneCtl.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// The real program running on private buses.
class ScriptingBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(buses.ready());
        ASSERT_TRUE(korvane.started());
        ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    }

    DesktopBuses buses{"logind", "screensaver"};
    TemporaryFolder home;
    RunningKorvane korvane{home, buses.systemAddress(), buses.sessionAddress()};
};

TEST_F(ScriptingBusTest, KorvaneCtlStartsQueriesAndEndsASessionOfTheRunningProgram) {
    const std::string& bus = buses.sessionAddress();

    auto answer = ctl(bus, {"session is active"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err;
    EXPECT_EQ(answer.out, "false\n");

    answer = ctl(bus, {"start new session", "duration=30", "interval=60", "displaySleepAllowed=false"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err << korvane.log();
    EXPECT_EQ(answer.out, "true\n");
    EXPECT_EQ(ctl(bus, {"session is active"}).out, "true\n");
    answer = ctl(bus, {"session time remaining"});
    EXPECT_EQ(answer.exitCode, 0);
    const int remaining = std::stoi(answer.out.empty() ? "0" : answer.out);
    EXPECT_GT(remaining, 1790);
    EXPECT_LE(remaining, 1800);

    // Korvane's refusal, and then which option it was: the refusal alone names none.
    const struct {
        std::vector<std::string> words;
        const char* why;
    } refused[] = {
        {{"start new session", "duration=1.5", "interval=60", "displaySleepAllowed=no"},
         "korvane-ctl: duration passed is not an integer; "},
        {{"start new session", "duration=30", "interval=60"}, "korvane-ctl: displaysleep passed is not a bool; "},
    };
    for (const auto& c : refused) {
        answer = ctl(bus, c.words);
        EXPECT_EQ(answer.exitCode, 1) << c.why;
        EXPECT_EQ(answer.out, "");
        EXPECT_TRUE(answer.err.starts_with("Illegal parameter type passed from a script: Object type not expected\n" +
                                           std::string(c.why)))
            << answer.err;
    }
    EXPECT_EQ(ctl(bus, {"session is active"}).out, "true\n");

    // A value cannot forge a line of the program's log.
    answer = ctl(bus, {"start new session", "displaySleepAllowed=1\nKorvane: FORGED LINE\x1b[2J"});
    EXPECT_EQ(answer.exitCode, 1);
    ASSERT_TRUE(korvane.waitForLog("displaysleep passed is not a bool"));
    EXPECT_NE(korvane.log().find("displaySleepAllowed = 1\\nKorvane: FORGED LINE\\x1b[2J}"), std::string::npos)
        << korvane.log();
    EXPECT_EQ(korvane.count("\nKorvane: FORGED"), 0);

    EXPECT_EQ(ctl(bus, {"end session"}).exitCode, 0);
    EXPECT_EQ(ctl(bus, {"session is active"}).out, "false\n");
    EXPECT_EQ(ctl(bus, {"session time remaining"}).out, "-3\n");
    korvane.stop(SIGINT);

    // Nobody answers once the program is gone.
    answer = ctl(bus, {"session is active"});
    EXPECT_EQ(answer.exitCode, 3);
    EXPECT_EQ(answer.out, "");
    EXPECT_NE(answer.err.find("not running"), std::string::npos) << answer.err;
    EXPECT_EQ(std::count(answer.err.begin(), answer.err.end(), '\n'), 1);
}

// One call of a flood: when it went out and how long its answer took.
struct FloodCall {
    std::chrono::steady_clock::time_point sent;
    std::optional<std::chrono::duration<double>> waited;
    std::string error;
    std::size_t* answered = nullptr;
};

int floodReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto* call = static_cast<FloodCall*>(userdata);
    call->waited = std::chrono::steady_clock::now() - call->sent;
    if (const sd_bus_error* error = sd_bus_message_get_error(reply)) call->error = error->name ? error->name : "";
    ++*call->answered;
    return 0;
}

sd_bus* clientOf(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        return sd_bus_unref(bus);
    }
    return bus;
}

// A script that sends a thousand "start new session" calls, each with a 1 MB
// duration, keeping 32 of them waiting at any time. Each is answered, none
// waits anywhere near the bus's time-out (what a caller waits for is the bus
// carrying the calls sent before its own: well under a second on an idle
// machine, a few on a loaded one; bench_scripting_round_trip measures a
// call), and the program stays small.
TEST_F(ScriptingBusTest, AFloodOfHugeOptionsIsAnsweredQuicklyAndLeavesTheProgramSmall) {
    if (!kFiguresAreMeaningful) GTEST_SKIP() << "memory and time figures of a sanitizer build say nothing";
    sd_bus* client = clientOf(buses.sessionAddress());
    ASSERT_NE(client, nullptr);

    constexpr std::size_t kCalls = 1000;
    constexpr std::size_t kAtOnce = 32;
    const std::string huge(1u << 20, '7');
    std::vector<FloodCall> calls(kCalls);
    std::size_t sent = 0;
    std::size_t answered = 0;
    long mostResident = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (answered < kCalls && std::chrono::steady_clock::now() < end) {
        while (sent < kCalls && sent - answered < kAtOnce) {
            sd_bus_message* call = nullptr;
            ASSERT_GE(sd_bus_message_new_method_call(client, &call, "com.qz.Korvane", "/com/qz/Korvane",
                                                     "com.qz.Korvane.Scripting", "Perform"),
                      0);
            ASSERT_GE(sd_bus_message_append(call, "sa{ss}", "start new session", 3, "duration", huge.c_str(), "interval",
                                            "60", "displaySleepAllowed", "false"),
                      0);
            calls[sent].sent = std::chrono::steady_clock::now();
            calls[sent].answered = &answered;
            ASSERT_GE(sd_bus_call_async(client, nullptr, call, floodReply, &calls[sent], 10'000'000), 0);
            sd_bus_message_unref(call);
            ++sent;
        }
        while (sd_bus_process(client, nullptr) > 0) {
        }
        sd_bus_wait(client, 20'000);
        korvane.readAvailableLog();
        mostResident = std::max(mostResident, residentKilobytes(korvane.pid()).value_or(0));
    }
    ASSERT_EQ(answered, kCalls);
    std::chrono::duration<double> longest{0};
    for (const FloodCall& call : calls) {
        longest = std::max(longest, *call.waited);
        EXPECT_TRUE(call.error == "com.qz.Korvane.Scripting.Error" || call.error == "com.qz.Korvane.Scripting.Busy")
            << call.error;
    }
    EXPECT_LT(longest.count(), 15.0);
    EXPECT_LT(mostResident, 60 * 1024);
    EXPECT_LT(residentKilobytes(korvane.pid()).value_or(0), 60 * 1024);
    sd_bus_flush_close_unref(client);

    // Each refusal quotes the first 100 characters of the value, and the
    // program still answers afterwards.
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "false\n");
    korvane.readAvailableLog();
    EXPECT_GE(korvane.count("option passed is too long"), 1);
    EXPECT_NE(korvane.log().find("duration = " + std::string(100, '7') + "\u2026,"), std::string::npos);
    EXPECT_EQ(korvane.log().find(std::string(101, '7')), std::string::npos);
}

TEST(ScriptingCallerTest, RefusedCallsAnswerAtOnceWhileTheirAlertIsOnScreen) {
    XvfbDisplay display;
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress(), {"DISPLAY=" + display.name()});
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    for (int call = 0; call < 5; ++call) {
        SCOPED_TRACE(call);
        const auto started = std::chrono::steady_clock::now();
        const auto answer = ctl(buses.sessionAddress(), {"start new session", "duration=0", "displaySleepAllowed=no"});
        // An answer held until the alert is dismissed would never come.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(answer.exitCode, 0) << answer.err << korvane.log();
        EXPECT_EQ(answer.out, "true\n");
    }
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "false\n");
    korvane.waitForLog("\x01", std::chrono::seconds(1));  // what it logged meanwhile
    EXPECT_EQ(korvane.count("Could not interpret the script's session options"), 5) << korvane.log();
    EXPECT_EQ(korvane.count("An alert nobody can answer was cancelled"), 0) << "the alert waits on the display";
}

// A script can tell "try again later" from "refused" by the exit status, and
// a Korvane that quits without answering from one that is slow.
TEST(ScriptingCallerTest, KorvaneCtlTellsATimeOutAndBusyFromARefusal) {
    struct Case {
        const char* service;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {Case{"slow-korvane", 4, "did not answer in time"}, Case{"busy-korvane", 5, "try again"},
                          Case{"quitting-korvane", 3, "not running"}}) {
        SCOPED_TRACE(c.service);
        DesktopBuses buses({c.service});
        ASSERT_TRUE(buses.ready());
        const auto answer = ctl(buses.sessionAddress(), {"session is active"}, {"SYSTEMD_BUS_TIMEOUT=1"});
        EXPECT_EQ(answer.exitCode, c.exitCode) << answer.err;
        EXPECT_EQ(answer.out, "");
        EXPECT_NE(answer.err.find(c.says), std::string::npos) << answer.err;
    }
}

}  // namespace

namespace {

// A program of the user's own that held Korvane's name before it started
// (left over, or squatting on it): Korvane waits for the name, says so, and
// takes it once that program lets it go, so scripts reach Korvane from then on.
TEST(ScriptingSquatterTest, KorvaneTakesItsNameOnceTheHolderLetsItGo) {
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    ASSERT_EQ(buses.run("squat()"), "OK 'OWNER'");
    TemporaryFolder home;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_TRUE(korvane.waitForLog("Another program holds the bus name com.qz.Korvane")) << korvane.log();

    ASSERT_EQ(buses.run("stop_squatter()"), "OK True");
    EXPECT_TRUE(korvane.waitForLog("Korvane holds the bus name com.qz.Korvane now")) << korvane.log();
    const auto answer = ctl(buses.sessionAddress(), {"start new session"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err << korvane.log();
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "true\n") << korvane.log();
}

// On a bus that lets other users in, another user's program that took the
// name first gets nothing from korvane-ctl and is not believed.
TEST(ScriptingSquatterTest, KorvaneCtlDoesNotTrustTheNameOfAnotherUsersProgram) {
    if (geteuid() != 0) GTEST_SKIP() << "running a program as another user needs root";
    DesktopBuses buses({});
    ASSERT_TRUE(buses.ready());
    ASSERT_EQ(buses.run("squat(65534)"), "OK 'OWNER'");
    const auto answer = ctl(buses.sessionAddress(), {"start new session"});
    EXPECT_EQ(answer.exitCode, 6) << answer.out << answer.err;
    EXPECT_EQ(answer.out, "");
    EXPECT_NE(answer.err.find("belongs to a program of another user (user id 65534)"), std::string::npos) << answer.err;
}

}  // namespace

namespace {

int keepReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto* answer = static_cast<std::string*>(userdata);
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    *answer = error != nullptr ? std::string(error->name) : "answered";
    return 0;
}

// Sends "session is active" from the client; answer says its answer once it comes.
void askIsActive(sd_bus* client, std::string& answer) {
    sd_bus_message* call = nullptr;
    ASSERT_GE(sd_bus_message_new_method_call(client, &call, "com.qz.Korvane", "/com/qz/Korvane",
                                             "com.qz.Korvane.Scripting", "Perform"),
              0);
    ASSERT_GE(sd_bus_message_append(call, "sa{ss}", "session is active", 0), 0);
    ASSERT_GE(sd_bus_call_async(client, nullptr, call, keepReply, &answer, 30'000'000), 0);
    sd_bus_message_unref(call);
    ASSERT_GE(sd_bus_flush(client), 0);
}

// The scripting service on a private bus, counting what it performs, and a
// client of that bus.
struct ServiceAndClient {
    ServiceAndClient() {
        bridge.setPerformer([this](const platform::system::ScriptCommand&) {
            ++performed;
            return platform::system::ScriptAnswer(true);
        });
        if (host.bus) service = platform::host::ScriptingBusService::make(*host.bus, bridge);
        client = clientOf(host.buses.sessionAddress());
    }
    ~ServiceAndClient() {
        service.reset();
        if (client != nullptr) sd_bus_flush_close_unref(client);
    }
    bool ready() const { return service && client != nullptr; }
    // Runs the main loop until the client has heard the answer.
    bool answered(const std::string& answer) {
        return host.runUntil([&] {
            while (sd_bus_process(client, nullptr) > 0) {
            }
            return !answer.empty();
        });
    }

    HostOnBuses host{std::initializer_list<const char*>{}};
    platform::system::ScriptingBridge bridge;
    int performed = 0;
    std::unique_ptr<platform::host::ScriptingBusService> service;
    sd_bus* client = nullptr;
};

// The bus names a caller late when the machine is loaded or the main loop
// was held: that is no other user. The call is told to try again, and the
// next one is performed.
TEST(ScriptingCallerTest, ACallerTheBusNamesLateIsToldToTryAgainAndItsNextCallIsPerformed) {
    ServiceAndClient scripting;
    ASSERT_TRUE(scripting.ready());
    HostOnBuses& host = scripting.host;

    // The daemon carries the call, then answers nothing until the main loop
    // has run for longer than the bus is given, twice, to say who calls.
    std::string late;
    ASSERT_NO_FATAL_FAILURE(askIsActive(scripting.client, late));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(host.buses.run("pause_bus(False, True)"), "OK None");
    host.platform.runLoop->runFor(4.5);
    ASSERT_EQ(host.buses.run("pause_bus(False, False)"), "OK None");
    ASSERT_TRUE(scripting.answered(late));
    EXPECT_EQ(late, platform::host::ScriptingBusService::kBusyError);
    EXPECT_EQ(scripting.performed, 0);

    std::string next;
    ASSERT_NO_FATAL_FAILURE(askIsActive(scripting.client, next));
    ASSERT_TRUE(scripting.answered(next));
    EXPECT_EQ(next, "answered");
    EXPECT_EQ(scripting.performed, 1);
}

// The bus answers in time, but the main loop is held elsewhere (its first
// window being built) for longer than the bus is given: the answer waits
// unread behind the time-out. The call is performed, not sent back as busy.
TEST(ScriptingCallerTest, ACallWhoseAnswerWaitedWhileTheLoopWasHeldIsPerformed) {
    ServiceAndClient scripting;
    ASSERT_TRUE(scripting.ready());
    HostOnBuses& host = scripting.host;

    std::string answer;
    ASSERT_NO_FATAL_FAILURE(askIsActive(scripting.client, answer));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The call is read and the question sent while the daemon stands still;
    // it answers while the loop is held.
    ASSERT_EQ(host.buses.run("pause_bus(False, True)"), "OK None");
    host.platform.runLoop->runFor(0.5);
    ASSERT_EQ(host.buses.run("pause_bus(False, False)"), "OK None");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(scripting.answered(answer));
    EXPECT_EQ(answer, "answered");
    EXPECT_EQ(scripting.performed, 1);
}

}  // namespace
