// Scripting the real korvane program over a private session bus, with
// korvane-ctl as the separate process a shell would run.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

struct CtlResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Drains a pipe until it closes or the deadline passes.
std::string drain(int fd, std::chrono::steady_clock::time_point end) {
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[1024];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

// Runs korvane-ctl with the arguments against the session bus; bounded.
CtlResult ctl(const std::string& sessionBus, std::vector<std::string> args, std::vector<std::string> more = {}) {
    CtlResult result;
    args.insert(args.begin(), KORV_CTL_PATH);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    more.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBus);
    const pid_t pid =
        spawnProcess(std::move(args), {.environment = std::move(more),
                                       .descriptors = {{out[1], STDOUT_FILENO}, {err[1], STDERR_FILENO}}});
    const bool spawned = pid > 0;
    ::close(out[1]);
    ::close(err[1]);
    if (spawned) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        result.out = drain(out[0], end);
        result.err = drain(err[0], end);
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

TEST(ScriptingBusTest, KorvaneCtlStartsQueriesAndEndsASessionOfTheRunningProgram) {
    DesktopBuses buses({"logind", "screensaver"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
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

    answer = ctl(bus, {"start new session", "duration=1.5", "interval=60", "displaySleepAllowed=no"});
    EXPECT_EQ(answer.exitCode, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "Illegal parameter type passed from AppleScript: Object type not expected\n");
    EXPECT_EQ(ctl(bus, {"session is active"}).out, "true\n");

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

TEST(ScriptingBusTest, RefusedCallsAnswerAtOnceWhileTheirAlertIsOnScreen) {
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
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(answer.exitCode, 0) << answer.err << korvane.log();
        EXPECT_EQ(answer.out, "true\n");
    }
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "false\n");
    korvane.waitForLog("\x01", std::chrono::seconds(1));  // what it logged meanwhile
    EXPECT_EQ(korvane.count("Could not interpret AppleScript session options"), 5) << korvane.log();
    EXPECT_EQ(korvane.count("An alert nobody can answer was cancelled"), 0) << "the alert waits on the display";
}

TEST(ScriptingBusTest, KorvaneCtlTellsATimeOutFromARefusal) {
    DesktopBuses buses({"slow-korvane"});
    ASSERT_TRUE(buses.ready());
    const auto answer = ctl(buses.sessionAddress(), {"session is active"}, {"SYSTEMD_BUS_TIMEOUT=1"});
    EXPECT_EQ(answer.exitCode, 4) << answer.err;
    EXPECT_EQ(answer.out, "");
    EXPECT_NE(answer.err.find("did not answer in time"), std::string::npos) << answer.err;
}

}  // namespace
