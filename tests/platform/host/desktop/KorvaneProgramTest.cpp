// The real korvane program against private buses: what logind lists while it
// runs a session, and after it is gone; and a start with no bus at all.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

// korvane with a home folder of its own, its log read from a pipe.
class RunningKorvane {
public:
    RunningKorvane(const TemporaryFolder& home, const std::string& systemBus, const std::string& sessionBus) {
        std::vector<std::string> environment{"HOME=" + home.path().string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                             "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus,
                                             "DBUS_SESSION_BUS_ADDRESS=" + sessionBus};
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        int logPipe[2];
        if (pipe2(logPipe, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, logPipe[1], STDERR_FILENO);
        std::string program = KORV_PROGRAM_PATH;
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(logPipe[1]);
        log_ = logPipe[0];
    }

    ~RunningKorvane() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) ::close(log_);
    }

    // Reads the log until the text shows, for at most the limit.
    bool waitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{log_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t got = ::read(log_, chunk, sizeof chunk);
            if (got <= 0) return text_.find(text) != std::string::npos;
            text_.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }

    // Sends the signal and waits (bounded) for the end; the exit status, -1 when it did not end.
    int stop(int signal) {
        kill(pid_, signal);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        waitForLog("\x01", std::chrono::seconds(1));  // the rest of the log
        return status;
    }

    bool started() const { return pid_ > 0; }
    const std::string& log() const { return text_; }
    int count(const std::string& line) const {
        int found = 0;
        for (auto at = text_.find(line); at != std::string::npos; at = text_.find(line, at + 1)) ++found;
        return found;
    }

private:
    pid_t pid_ = -1;
    int log_ = -1;
    std::string text_;
};

void startSessionAtLaunch(const TemporaryFolder& home) {
    home.write(".config/Korvane/com.qz.Korvane.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>Start Session At Launch</key><integer>1</integer></dict></plist>\n");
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
        EXPECT_EQ(buses.run("calls('screensaver', 'Inhibit')"), "OK [['Korvane', 'Korvane (Single-Use - Display)']]");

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
    home.write(".config/Korvane/com.qz.Korvane.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>Enable Triggers On Launch</key><true/>"
               "<key>Trigger Data</key><array><dict><key>Name</key><string>At home</string>"
               "<key>Enabled</key><true/><key>SSID</key><string>Home</string></dict></array>"
               "</dict></plist>\n");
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

    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
    EXPECT_NE(korvane.log().find("Korvane has quit"), std::string::npos) << korvane.log();
}

}  // namespace
