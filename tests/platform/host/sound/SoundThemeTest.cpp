// The desktop's event sounds are found as sound themes are searched: the
// chosen theme, what it inherits, the fallback theme, the user's folder first;
// the theme is the X settings manager's, else GSettings'.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/sound/DesktopSoundTheme.h"
#include "platform/host/sound/SoundTheme.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XSettingsManager.h"
#include "tests/platform/host/XvfbDisplay.h"

namespace {

using platform::host::findThemeSound;
using platform::host::SoundThemeSearch;

// Two data folders, the user's ("user") and the system's ("system"), each
// with its "sounds" folder.
class SoundThemeTest : public ::testing::Test {
protected:
    SoundThemeSearch search(const std::string& theme) const {
        return {theme, {root.path() / "user", root.path() / "system"}};
    }
    void file(const std::string& relative, const std::string& text = "") const { root.write(relative, text); }
    // The file found, relative to the root; "disabled", or "" for none.
    std::string found(const std::string& name, const std::string& theme) const {
        const auto sound = findThemeSound(name, search(theme));
        if (!sound) return "";
        if (sound->disabled) return "disabled";
        return sound->file.lexically_relative(root.path()).string();
    }

    TemporaryFolder root;
};

TEST_F(SoundThemeTest, FollowsTheThemeItsParentsTheFallbackAndTheUsersFolderFirst) {
    file("system/freedesktop/index.theme", "[Sound Theme]\nName=Default\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n");
    file("system/freedesktop/stereo/bell.oga");
    file("system/freedesktop/stereo/message.oga");
    file("system/freedesktop/stereo/dialog-warning.oga");
    file("system/freedesktop/stereo/complete.oga");
    file("user/freedesktop/stereo/complete.wav");
    // "mine" inherits "base" (and, in a loop, itself through "base").
    file("user/mine/index.theme", "[Sound Theme]\nName=Mine\nInherits=base\nDirectories=stereo;5.1\n\n[stereo]\n"
                                  "OutputProfile=stereo\n\n[5.1]\nOutputProfile=5.1\n");
    file("user/mine/5.1/message.oga");
    file("user/mine/stereo/alarm-clock-elapsed.disabled");
    file("system/base/index.theme", "[Sound Theme]\nName=Base\nInherits=mine\nDirectories=stereo\n");
    file("system/base/stereo/bell.ogg");
    // A theme without an index keeps its sounds in "stereo".
    file("system/plain/stereo/bell.wav");

    struct Case {
        const char* name;
        const char* theme;
        std::string expected;
    };
    const Case cases[] = {
        {"bell", "mine", "system/base/stereo/bell.ogg"},           // inherited
        {"bell", "freedesktop", "system/freedesktop/stereo/bell.oga"},
        {"bell", "plain", "system/plain/stereo/bell.wav"},
        {"bell", "absent", "system/freedesktop/stereo/bell.oga"},  // the fallback theme
        {"message", "mine", "system/freedesktop/stereo/message.oga"},  // not the 5.1 folder
        {"complete", "mine", "user/freedesktop/stereo/complete.wav"},  // the user's folder first
        {"Dialog-Warning-Battery", "mine", "system/freedesktop/stereo/dialog-warning.oga"},  // shorter names
        {"alarm-clock-elapsed", "mine", "disabled"},
        {"phone-incoming-call", "mine", ""},
        {"../freedesktop/stereo/bell", "mine", ""},
        {"bell", "../system/freedesktop", "system/freedesktop/stereo/bell.oga"},  // no theme of that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.theme);
        EXPECT_EQ(found(c.name, c.theme), c.expected);
    }
}

// On Xfce the X settings manager alone names the sound theme: its name comes
// before the desktop's GSettings (or the fallback theme), which stand in
// while no manager names one.
TEST(DesktopSoundThemeTest, TheXSettingsManagersThemeComesBeforeGSettings) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    TemporaryFolder root;
    const platform::files::EnvironmentLookup env = [&root](std::string_view name) -> std::optional<std::string> {
        if (name == "XDG_DATA_HOME") return (root.path() / "user").string();
        if (name == "XDG_DATA_DIRS") return (root.path() / "system").string();
        return std::nullopt;
    };
    const std::string settingsTheme = platform::host::desktopSoundThemeSearch(env, std::nullopt).theme;
    ASSERT_NE(settingsTheme, "xfce-theme");
    root.write("system/sounds/" + settingsTheme + "/stereo/bell.oga", "");
    root.write("system/sounds/xfce-theme/stereo/bell.oga", "");
    platform::RealClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop(clock, log);
    const platform::host::DesktopSoundTheme theme(display.name().c_str(), loop);
    // Whether the bell is the theme's, within a few seconds of the main loop.
    const auto bellIsOf = [&](const std::string& name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const auto expected = root.path() / "system/sounds" / name / "stereo/bell.oga";
        for (;;) {
            const auto bell = findThemeSound("bell", theme.search(env));
            if (bell && bell->file == expected) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            loop.runFor(0.02);
        }
    };
    EXPECT_TRUE(bellIsOf(settingsTheme)) << "no manager yet";
    XSettingsManager manager(display.name(), "Net/SoundThemeName");
    manager.start("xfce-theme");
    EXPECT_TRUE(bellIsOf("xfce-theme"));
    manager.quit();
    EXPECT_TRUE(bellIsOf(settingsTheme)) << "the manager gone";
}

}  // namespace
