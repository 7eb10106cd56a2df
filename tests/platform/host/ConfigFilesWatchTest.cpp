// The watch of a desktop's configuration files, with real inotify on real
// temporary folders, read by a real-time run loop: every way a program makes,
// changes or removes a file is seen, also in folders that do not exist yet.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/host/panel/PanelLookSource.h"
#include "platform/ui/Changes.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::host::ConfigFilesWatch;

platform::RealClock watchClock;

// Runs the loop until the condition holds, for up to five seconds.
bool soon(platform::RunLoop& loop, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        loop.runFor(0.005);
    }
    return condition();
}

void writeInPlace(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

void renameOver(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.parent_path() / (file.filename().string() + ".new");
    std::ofstream(temporary) << text;
    fs::rename(temporary, file);
}

TEST(ConfigFilesWatchTest, EveryWayAFileComesChangesOrGoesIsSeenInEveryFolder) {
    const struct {
        const char* way;
        std::function<void(const fs::path&)> act;
    } ways[] = {
        {"linked into place", [](const fs::path& f) { ASSERT_TRUE(linkIntoPlace(f, "[Theme]\nname=breeze-dark\n")); }},
        {"written in place", [](const fs::path& f) { writeInPlace(f, "[Theme]\nname=a\n"); }},
        {"renamed over", [](const fs::path& f) { renameOver(f, "[Theme]\nname=b\n"); }},
        {"removed", [](const fs::path& f) { fs::remove(f); }},
        {"linked into place again", [](const fs::path& f) { ASSERT_TRUE(linkIntoPlace(f, "[Theme]\nname=c\n")); }},
    };
    TemporaryFolder root;
    const fs::path user = root.path() / "config", defaults = root.path() / "config/kdedefaults";
    fs::create_directories(defaults);
    platform::RunLoop loop{watchClock};
    int seen = 0;
    const auto watch = ConfigFilesWatch::start(loop, {user, defaults}, {"plasmarc"}, [&] { ++seen; });
    ASSERT_TRUE(watch);
    for (const fs::path& folder : {user, defaults}) {
        for (const auto& way : ways) {
            const int before = seen;
            way.act(folder / "plasmarc");
            EXPECT_TRUE(soon(loop, [&] { return seen > before; })) << way.way << " in " << folder;
        }
    }
    // Other files of the folders wake nothing.
    loop.runFor(0.05);
    const int before = seen;
    writeInPlace(user / "kwinrc", "x");
    ASSERT_TRUE(linkIntoPlace(defaults / "kdeglobals", "x"));
    loop.runFor(0.2);
    EXPECT_EQ(seen, before);
}

// A new account: neither the user's folder nor the Global Theme's exists yet.
TEST(ConfigFilesWatchTest, FoldersThatDoNotExistYetAreWatchedFromTheMomentTheyAppear) {
    TemporaryFolder root;
    const fs::path user = root.path() / "home/.config", defaults = user / "kdedefaults";
    fs::create_directories(root.path() / "home");
    platform::RunLoop loop{watchClock};
    int seen = 0;
    const auto watch = ConfigFilesWatch::start(loop, {user, defaults}, {"plasmarc"}, [&] { ++seen; });
    ASSERT_TRUE(watch);

    // Made with their file at once, as a program writing its first setting does.
    fs::create_directories(defaults);
    ASSERT_TRUE(linkIntoPlace(defaults / "plasmarc", "x"));
    EXPECT_TRUE(soon(loop, [&] { return seen > 0; }));
    // Then each is watched in its own right.
    for (const fs::path& folder : {user, defaults}) {
        loop.runFor(0.05);
        const int before = seen;
        ASSERT_TRUE(linkIntoPlace(folder / "plasmarc.tmp", "x"));
        fs::rename(folder / "plasmarc.tmp", folder / "plasmarc");
        EXPECT_TRUE(soon(loop, [&] { return seen > before; })) << folder;
    }
    // A folder removed and made again is watched again.
    fs::remove_all(defaults);
    loop.runFor(0.05);
    fs::create_directories(defaults);
    loop.runFor(0.05);
    const int before = seen;
    ASSERT_TRUE(linkIntoPlace(defaults / "plasmarc", "x"));
    EXPECT_TRUE(soon(loop, [&] { return seen > before; }));
}

// Plasma's panel on an account that has no files yet: the first change of a
// look, whichever way KDE writes it, reaches the icon.
TEST(ConfigFilesWatchTest, PlasmasPanelFollowsTheFirstChangeOnANewAccount) {
    TemporaryFolder root;
    const fs::path user = root.path() / "config", defaults = user / "kdedefaults";
    fs::create_directories(user);
    platform::RunLoop loop{watchClock};
    platform::host::panel::PanelLookSource source(loop, {{user, defaults}, "KDE", nullptr, nullptr});
    int announced = 0;
    const uint64_t counting = platform::ui::observeInterfaceChanges([&](const platform::ui::ChangeCount*) { ++announced; });
    EXPECT_EQ(source.lookFor("plasmashell"), platform::ui::Appearance::Light);

    // A Global Theme (Breeze Twilight) chosen first: its defaults' folder is new.
    fs::create_directories(defaults);
    ASSERT_TRUE(linkIntoPlace(defaults / "plasmarc", "[Theme]\nname=breeze-dark\n"));
    EXPECT_TRUE(soon(loop, [&] { return source.lookFor("plasmashell") == platform::ui::Appearance::Dark; }));
    EXPECT_GT(announced, 0);
    // Then a Plasma style of the user's own, the user's first plasmarc.
    ASSERT_TRUE(linkIntoPlace(user / "plasmarc", "[Theme]\nname=breeze-light\n"));
    EXPECT_TRUE(soon(loop, [&] { return source.lookFor("plasmashell") == platform::ui::Appearance::Light; }));
    // And kdeglobals, new too, where the style follows the colours.
    renameOver(user / "plasmarc", "[Theme]\nname=default\n");
    ASSERT_TRUE(linkIntoPlace(user / "kdeglobals", "[General]\nColorScheme=BreezeDark\n"));
    EXPECT_TRUE(soon(loop, [&] { return source.lookFor("plasmashell") == platform::ui::Appearance::Dark; }));
    platform::ui::unobserveInterfaceChanges(counting);
}

}  // namespace
