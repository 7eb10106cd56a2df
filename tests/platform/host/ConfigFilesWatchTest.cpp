// The watch of a desktop's configuration files, with real inotify on real
// temporary folders, read by a real-time run loop: every way a program makes,
// changes or removes a file is seen, also in folders that do not exist yet,
// and also where the system refuses the watch.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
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
platform::Log watchLog{platform::Log::Sink::Capture};

// Runs the loop until the condition holds, for up to five seconds (or the time given).
bool soon(platform::RunLoop& loop, const std::function<bool()>& condition,
          std::chrono::steady_clock::duration limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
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
    const auto watch = ConfigFilesWatch::start(loop, watchLog, {user, defaults}, {"plasmarc"}, [&] { ++seen; });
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
    const auto watch = ConfigFilesWatch::start(loop, watchLog, {user, defaults}, {"plasmarc"}, [&] { ++seen; });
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

// A Plasma style installed in a data folder: its metadata and, where given, its colours.
void installStyle(const fs::path& data, const std::string& name, const char* colours) {
    const fs::path folder = data / "plasma/desktoptheme" / name;
    fs::create_directories(folder);
    ASSERT_TRUE(linkIntoPlace(folder / "metadata.json", "{}"));
    if (colours != nullptr) {
        ASSERT_TRUE(linkIntoPlace(folder / "colors", colours));
    }
}

constexpr const char* kDarkStyle = "[Colors:Window]\nBackgroundNormal=42,46,50\n";
constexpr const char* kLightStyle = "[Colors:Window]\nBackgroundNormal=239,240,241\n";

// Plasma's panel on an account that has no files yet: the first change of a
// look, whichever way KDE writes it, reaches the icon.
TEST(ConfigFilesWatchTest, PlasmasPanelFollowsTheFirstChangeOnANewAccount) {
    TemporaryFolder root;
    const fs::path user = root.path() / "config", defaults = user / "kdedefaults", system = root.path() / "share";
    fs::create_directories(user);
    installStyle(system, "default", nullptr);
    installStyle(system, "breeze-dark", kDarkStyle);
    installStyle(system, "breeze-light", kLightStyle);
    platform::RunLoop loop{watchClock};
    platform::host::panel::PanelLookSource source(loop, watchLog, {{user, defaults}, {system}, "KDE", nullptr, nullptr});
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
    ASSERT_TRUE(linkIntoPlace(user / "kdeglobals", "[Colors:Window]\nBackgroundNormal=32,35,38\n"));
    EXPECT_TRUE(soon(loop, [&] { return source.lookFor("plasmashell") == platform::ui::Appearance::Dark; }));
    platform::ui::unobserveInterfaceChanges(counting);
}

// A Global Theme chosen on a new account writes its Plasma style into the
// defaults' folder, which the running plasmashell reads only when it starts:
// its panel stays as it was until the next login, and so does the icon's
// look; a plasmashell started after the change draws it. Where its start is
// not known, the files are taken as drawn.
TEST(ConfigFilesWatchTest, PlasmasPanelKeepsTheStyleThePlasmashellDrawsUntilItStartsAgain) {
    TemporaryFolder root;
    const fs::path user = root.path() / "config", defaults = user / "kdedefaults", system = root.path() / "share";
    fs::create_directories(user);
    installStyle(system, "default", nullptr);
    installStyle(system, "breeze-dark", kDarkStyle);
    using Started = std::optional<std::chrono::system_clock::time_point>;
    Started started = std::chrono::system_clock::now() - std::chrono::hours(1);
    const auto desktop = [&](bool startKnown) {
        platform::host::panel::PanelLookSource::Desktop d{{user, defaults}, {system}, "KDE", nullptr, nullptr};
        if (startKnown) d.plasmaShellStarted = [&started] { return started; };
        return d;
    };
    platform::RunLoop loop{watchClock};
    platform::host::panel::PanelLookSource running(loop, watchLog, desktop(true));
    EXPECT_EQ(running.lookFor("plasmashell"), platform::ui::Appearance::Light);

    // Breeze Twilight chosen: the panel Plasma draws stays light.
    fs::create_directories(defaults);
    ASSERT_TRUE(linkIntoPlace(defaults / "plasmarc", "[Theme]\nname=breeze-dark\n"));
    EXPECT_FALSE(soon(loop, [&] { return running.lookFor("plasmashell") == platform::ui::Appearance::Dark; }, 1500ms))
        << "the icon took the style plasmashell has not taken";

    // The next login: Korvane and plasmashell start again, after the change.
    struct Login {
        const char* name;
        std::optional<std::chrono::hours> plasmashellStarted;  // from now; none: not known
        platform::ui::Appearance look;
    };
    const Login logins[] = {{"plasmashell still the one from before", std::chrono::hours(-1), platform::ui::Appearance::Light},
                            {"plasmashell started again", std::chrono::hours(0), platform::ui::Appearance::Dark},
                            {"its start not known", std::nullopt, platform::ui::Appearance::Dark}};
    for (const auto& login : logins) {
        SCOPED_TRACE(login.name);
        started = std::chrono::system_clock::now() + login.plasmashellStarted.value_or(std::chrono::hours(0));
        platform::host::panel::PanelLookSource next(loop, watchLog, desktop(login.plasmashellStarted.has_value()));
        EXPECT_EQ(next.lookFor("plasmashell"), login.look);
    }
}

// The style's own colours are followed too: a style chosen whose name says
// nothing, then the user's own copy of a style, in a data folder made only
// then, and changed.
TEST(ConfigFilesWatchTest, PlasmasPanelFollowsTheChosenStylesOwnColours) {
    TemporaryFolder root;
    const fs::path config = root.path() / "config", data = root.path() / "home/.local/share",
                   system = root.path() / "share";
    fs::create_directories(config);
    fs::create_directories(root.path() / "home");
    installStyle(system, "default", nullptr);
    installStyle(system, "ember", "[Colors:Window]\nBackgroundNormal=0,0,0\n");
    installStyle(system, "paper", "[Colors:Window]\nBackgroundNormal=255,255,255\n");
    platform::RunLoop loop{watchClock};
    platform::host::panel::PanelLookSource source(loop, watchLog, {{config}, {data, system}, "KDE", nullptr, nullptr});
    const auto look = [&] { return source.lookFor("plasmashell"); };
    EXPECT_EQ(look(), platform::ui::Appearance::Light);

    renameOver(config / "plasmarc", "[Theme]\nname=ember\n");
    EXPECT_TRUE(soon(loop, [&] { return look() == platform::ui::Appearance::Dark; })) << "a dark style";
    renameOver(config / "plasmarc", "[Theme]\nname=paper\n");
    EXPECT_TRUE(soon(loop, [&] { return look() == platform::ui::Appearance::Light; })) << "a light style";
    installStyle(data, "paper", "[Colors:Window]\nBackgroundNormal=30,30,30\n");
    EXPECT_TRUE(soon(loop, [&] { return look() == platform::ui::Appearance::Dark; })) << "the user's own copy";
    renameOver(data / "plasma/desktoptheme/paper/colors", "[Colors:Window]\nBackgroundNormal=250,250,250\n");
    EXPECT_TRUE(soon(loop, [&] { return look() == platform::ui::Appearance::Light; })) << "its colours changed";
}

// No descriptor can be opened while it lives, as when the user's programs
// already hold as many inotify instances as the system allows (both refuse
// with EMFILE).
class NoNewDescriptors {
public:
    NoNewDescriptors() {
        getrlimit(RLIMIT_NOFILE, &before_);
        rlimit none = before_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoNewDescriptors() { setrlimit(RLIMIT_NOFILE, &before_); }
    NoNewDescriptors(const NoNewDescriptors&) = delete;
    NoNewDescriptors& operator=(const NoNewDescriptors&) = delete;

private:
    rlimit before_{};
};

TEST(ConfigFilesWatchTest, WhereNoWatchCanBeMadeTheFilesAreStillFollowedAndTheLogSaysSoOnce) {
    TemporaryFolder root;
    const fs::path user = root.path() / "config", defaults = user / "kdedefaults";
    fs::create_directories(user);
    platform::RunLoop loop{watchClock};
    platform::Log log{platform::Log::Sink::Capture};
    int seen = 0, other = 0;
    std::unique_ptr<ConfigFilesWatch> watch, another;
    // A sanitizer's type check opens a pipe the first time it meets a type:
    // the loop's timers are met once before no descriptor is left.
    loop.scheduleTimer(1.0, false, [](platform::Timer&) {})->invalidate();
    {
        const NoNewDescriptors full;
        watch = ConfigFilesWatch::start(loop, log, {user, defaults}, {"plasmarc"}, [&] { ++seen; });
        another = ConfigFilesWatch::start(loop, log, {user}, {"kdeglobals"}, [&] { ++other; });
    }
    const auto said = log.lines();
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& line) { return line.find("cannot be watched") != std::string::npos; }),
              1)
        << ::testing::PrintToString(said);

    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"linked into place", [&] { ASSERT_TRUE(linkIntoPlace(user / "plasmarc", "[Theme]\nname=a\n")); }},
        {"written in place", [&] { writeInPlace(user / "plasmarc", "[Theme]\nname=bb\n"); }},
        {"renamed over", [&] { renameOver(user / "plasmarc", "[Theme]\nname=c\n"); }},
        {"removed", [&] { fs::remove(user / "plasmarc"); }},
        {"made with a folder not there before", [&] {
             fs::create_directories(defaults);
             ASSERT_TRUE(linkIntoPlace(defaults / "plasmarc", "x"));
         }},
    };
    for (const auto& way : ways) {
        const int before = seen;
        way.act();
        EXPECT_TRUE(soon(loop, [&] { return seen > before; }, 10s)) << way.way;
    }
    // Other files wake nothing.
    const int before = seen;
    writeInPlace(user / "kwinrc", "x");
    loop.runFor(ConfigFilesWatch::kLookEvery * 1.5);
    EXPECT_EQ(seen, before);
    EXPECT_EQ(other, 0);
}

}  // namespace
