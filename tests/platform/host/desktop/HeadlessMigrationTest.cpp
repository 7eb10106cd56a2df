// The real korvane program started without a desktop over the previous
// version's preferences: nobody can answer the conversion question there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// Reads the file as raw bytes so the comparison with the written preferences is exact; a file that
// cannot be opened gives an empty string, which cannot equal the non-empty text written below.
std::string fileContents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessMigrationTest, SaysToConvertOnTheDesktopQuitsWithFailureAndLeavesThePreferencesAlone) {
    TemporaryFolder home;
    const std::string previous =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict><key>Enable Verbose Logging</key><false/>"
        "<key>Start Session At Launch</key><integer>1</integer></dict></plist>\n";
    home.write(".config/Korvane/com.qz.Korvane.plist", previous);
    const auto folder = home.path() / ".config/Korvane";
    // The same address serves as both the system and the session bus, and names a socket inside
    // the temporary home that nothing creates, so neither bus can be reached.
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();

    RunningKorvane korvane(home, nowhere, nowhere);
    ASSERT_TRUE(korvane.started());
    // The result is a waitpid-style status, decoded below with WIFEXITED and WEXITSTATUS.
    const int status = korvane.waitForExit();

    ASSERT_TRUE(WIFEXITED(status)) << korvane.log();
    EXPECT_NE(WEXITSTATUS(status), 0) << korvane.log();
    EXPECT_EQ(korvane.count("Preferences of the previous version of Korvane were found"), 1) << korvane.log();
    EXPECT_EQ(korvane.count("Start Korvane once on the desktop to convert them"), 1) << korvane.log();
    // The cancelled-alert line must not appear: the program says how to convert and quits, instead
    // of raising a question.
    EXPECT_EQ(korvane.count("An alert nobody can answer was cancelled"), 0) << korvane.log();
    EXPECT_EQ(fileContents(folder / "com.qz.Korvane.plist"), previous);
    // Only the one-Korvane lock, which lies beside the preferences it guards.
    size_t files = 0;
    // Every entry but the lock counts, so any converted copy or backup written beside the
    // preferences raises the count above one.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "korvane.lock") ++files;
    }
    EXPECT_EQ(files, 1u) << "nothing else beside the preferences file";
}

}  // namespace
