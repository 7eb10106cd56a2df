// When the running plasmashell started, read from a process table: the
// latest plasmashell of the user, its program name read whole (spaces and
// parentheses in another program's name do not shift the fields).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/kde/PlasmaShellStart.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

namespace fs = std::filesystem;

void process(const fs::path& proc, int pid, const std::string& name, long long startTicks,
             const std::string& display = ":0") {
    const fs::path folder = proc / std::to_string(pid);
    fs::create_directories(folder);
    std::ofstream(folder / "comm") << name << "\n";
    std::ofstream(folder / "environ") << "HOME=/home/a" << '\0' << "DISPLAY=" << display << '\0';
    std::ofstream(folder / "stat") << pid << " (" << name << ") S 1 " << pid << " " << pid
                                   << " 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 " << startTicks << " 0 0\n";
}

TEST(PlasmaShellStartTest, TheLatestPlasmashellOfTheProcessTable) {
    TemporaryFolder root;
    const fs::path proc = root.path();
    std::ofstream(proc / "stat") << "cpu  1 2 3\nbtime 1700000000\nprocesses 9\n";
    EXPECT_EQ(platform::host::kde::plasmaShellStarted(proc), std::nullopt) << "none runs";

    const long long tick = sysconf(_SC_CLK_TCK);
    process(proc, 100, "kwin_x11", 5 * tick);
    process(proc, 200, "plasmashell", 20 * tick);
    process(proc, 300, "my (odd) tool", 90 * tick);
    process(proc, 400, "plasmashell", 60 * tick);
    const auto started = platform::host::kde::plasmaShellStarted(proc);
    ASSERT_TRUE(started);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(started->time_since_epoch()).count(), 1700000060);

    // A later one drawing on another display (a second session of the same user).
    process(proc, 500, "plasmashell", 80 * tick, ":1");
    const auto seconds = [&](const std::string& display) {
        const auto at = platform::host::kde::plasmaShellStarted(proc, display);
        return at ? std::chrono::duration_cast<std::chrono::seconds>(at->time_since_epoch()).count() : 0;
    };
    EXPECT_EQ(seconds(":0"), 1700000060) << "the one on this display";
    EXPECT_EQ(seconds(":1"), 1700000080);
    EXPECT_EQ(seconds(":7"), 1700000080) << "none on this display: the latest of all";
}

}  // namespace
