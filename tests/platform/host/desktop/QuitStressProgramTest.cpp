// The real program quit at random moments while calls of every kind are on
// their way to it: script calls from callers it has not met (whose user it
// is still asking the bus for), the panel opening, closing and reading its
// menu, the notification server answering and closing its notices, the
// settings portal announcing a change, and saves of what the scripts switch.
// It is quit by its menu's Quit, SIGTERM, SIGHUP, SIGINT, its X server going
// away, and its session bus going away just before a SIGTERM. Each run must
// end with status 0, its store whole, and nothing said by a sanitizer.
//
// KORV_QUIT_RUNS sets how many runs (each a desktop of its own), KORV_QUIT_SEED
// the first run's seed; a run's way to quit is its number's turn of the six
// ways, its moment from its seed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/foundation/PropertyList.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

// Script calls, each from a connection of its own that the program has never
// met, made one after the other until the caller goes: half of them wait a
// moment for their answer, the others leave at once.
class NewScriptCallers {
public:
    explicit NewScriptCallers(std::string address)
        : thread_([this, address = std::move(address)] {
              static const char* const commands[] = {"session is active", "start new session", "enable Triggers",
                                                     "end session", "disable Triggers"};
              for (unsigned made = 0; !stop_; ++made) {
                  call(address, commands[made % std::size(commands)], made % 2 == 0);
                  std::this_thread::sleep_for(std::chrono::milliseconds(3));
              }
          }) {}
    ~NewScriptCallers() {
        stop_ = true;
        thread_.join();
    }
    NewScriptCallers(const NewScriptCallers&) = delete;
    NewScriptCallers& operator=(const NewScriptCallers&) = delete;

private:
    static void call(const std::string& address, const char* command, bool waits) {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) return;
        sd_bus_message* message = nullptr;
        if (sd_bus_set_address(bus, address.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 &&
            sd_bus_start(bus) >= 0 &&
            sd_bus_message_new_method_call(bus, &message, "com.qz.Korvane", "/com/qz/Korvane",
                                           "com.qz.Korvane.Scripting", "Perform") >= 0 &&
            sd_bus_message_append(message, "sa{ss}", command, 0) >= 0) {
            if (waits) {
                sd_bus_call(bus, message, 200'000, nullptr, nullptr);
            } else {
                sd_bus_send(bus, message, nullptr);
            }
        }
        sd_bus_message_unref(message);
        sd_bus_flush_close_unref(bus);
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

enum class Quit { Menu, Term, Hangup, Interrupt, DisplayGone, BusGone };
constexpr Quit kQuits[] = {Quit::Menu, Quit::Term, Quit::Hangup, Quit::Interrupt, Quit::DisplayGone, Quit::BusGone};

const char* nameOf(Quit quit) {
    switch (quit) {
        case Quit::Menu: return "the menu's Quit";
        case Quit::Term: return "SIGTERM";
        case Quit::Hangup: return "SIGHUP";
        case Quit::Interrupt: return "SIGINT";
        case Quit::DisplayGone: return "the X server gone";
        case Quit::BusGone: return "the session bus gone";
    }
    return "";
}

unsigned fromEnvironment(const char* name, unsigned otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

constexpr const char* kTrafficPreferences = "<key>Show Welcome Window</key><integer>0</integer>"
                                     "<key>Start Session At Launch</key><integer>1</integer>";

// The failures the test has met so far.
int failuresSoFar() {
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int part = 0; part < result.total_part_count(); ++part) failed += result.GetTestPartResult(part).failed();
    return failed;
}

// One run; true when it ended as it should.
bool quitOnce(unsigned seed, Quit quit) {
    const int failedBefore = failuresSoFar();
    std::mt19937 random(seed);
    const auto moment = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random));
    SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", " + nameOf(quit) + " after " +
                 std::to_string(moment.count()) + " ms");
    ProgramOnDesktop desktop({"logind", "notifications", "sni-watcher", "portal-settings"}, kTrafficPreferences);
    EXPECT_TRUE(desktop.ready());
    if (!desktop.ready()) return false;
    auto& buses = desktop.buses;
    // Each notice's number comes back a little late, so some are owed at the quit.
    EXPECT_EQ(buses.run("slow_notifications(0.2)"), "OK None");
    auto korvane = desktop.start();
    EXPECT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    if (quit == Quit::Menu) {
        EXPECT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane->log();
    }
    EXPECT_EQ(buses.run("start_traffic()"), "OK True");
    int status = -1;
    {
        NewScriptCallers callers(buses.sessionAddress());
        std::this_thread::sleep_for(moment);
        switch (quit) {
            case Quit::Menu:
                EXPECT_EQ(buses.run("panel_choose('Quit Korvane')"), "OK True") << korvane->log();
                status = korvane->waitForExit();
                break;
            case Quit::Term: status = korvane->stop(SIGTERM); break;
            case Quit::Hangup: status = korvane->stop(SIGHUP); break;
            case Quit::Interrupt: status = korvane->stop(SIGINT); break;
            case Quit::DisplayGone:
                desktop.display.stop();
                status = korvane->waitForExit();
                break;
            case Quit::BusGone:
                EXPECT_EQ(buses.run("stop_bus(DBusTestCase.session_bus_pid)"), "OK None");
                std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
                status = korvane->stop(SIGTERM);
                break;
        }
    }
    buses.run("stop_traffic()");
    const std::string& log = korvane->log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
    EXPECT_EQ(korvane->count("Korvane has quit"), 1) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    std::string problem;
    const auto stored =
        platform::readPropertyListFile(desktop.home.path() / ".config/Korvane/com.qz.Korvane.plist", &problem);
    EXPECT_TRUE(stored && stored->isDictionary() && stored->contains("Show Welcome Window"))
        << problem << "\n" << log;
    return failuresSoFar() == failedBefore;
}

TEST(QuitStressProgramTest, EveryQuitAtARandomMomentOfTrafficEndsCleanlyWithTheStoreWhole) {
    const unsigned runs = fromEnvironment("KORV_QUIT_RUNS", 12);
    const unsigned firstSeed = fromEnvironment("KORV_QUIT_SEED", 1);
    unsigned passed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (unsigned run = 0; run < runs; ++run) {
        if (quitOnce(firstSeed + run, kQuits[run % std::size(kQuits)])) ++passed;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::printf("quit stress: %u of %u runs passed in %lld s\n", passed, runs, static_cast<long long>(seconds.count()));
    EXPECT_EQ(passed, runs);
}

}  // namespace
