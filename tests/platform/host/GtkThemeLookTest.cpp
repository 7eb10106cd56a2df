// The GTK theme's light or dark look, read from the colours GTK draws a
// window in (the theme reader on a virtual display), with themes made in
// temporary data folders: whatever the theme's name says, and followed as
// themes are installed and edited.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/appearance/GtkThemeLook.h"
#include "tests/platform/host/GtkThemes.h"
#include "tests/platform/host/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::host::GtkThemeLook;
using platform::ui::Appearance;

platform::RealClock themeClock;

// One theme followed; what it last reported.
struct Following {
    explicit Following(GtkThemeLook::Reader reader)
        : look(loop, log, std::move(reader), [this](std::optional<Appearance> read, bool) { reported = read; }) {}
    bool reports(std::optional<Appearance> expected, std::chrono::steady_clock::duration limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (reported && *reported == expected) return true;
            loop.runFor(0.01);
        }
        return false;
    }
    platform::RunLoop loop{themeClock};
    platform::Log log{platform::Log::Sink::Capture};
    std::optional<std::optional<Appearance>> reported;
    GtkThemeLook look;
};

std::string joined(const platform::Log& log) {
    std::string text;
    for (const auto& line : log.lines()) text += line + "\n";
    return text;
}

TEST(GtkThemeLookTest, AThemeIsLightOrDarkByTheColoursGtkDrawsItsWindowsInNotByItsName) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    writeThemeFile(home.userThemes() / "Nightfall/gtk-3.0/gtk.css", kDarkWindow);
    writeThemeFile(home.systemThemes() / "Paper-Dark/gtk-3.0/gtk.css", kLightWindow);
    writeThemeFile(home.homeThemes() / "Ember/gtk-3.0/gtk.css", kDarkWindow);
    writeThemeFile(home.systemThemes() / "Dusk/gtk-3.0/gtk.css", kLightWindow);
    writeThemeFile(home.systemThemes() / "Dusk/gtk-3.0/gtk-dark.css", kDarkWindow);
    const struct {
        const char* theme;
        bool preferDark;
        Appearance look;
    } cases[] = {
        {"Nightfall", false, Appearance::Dark},      // a dark theme of a neutral name
        {"Paper-Dark", false, Appearance::Light},    // named dark, drawn light
        {"Missing-Dark", false, Appearance::Light},  // not installed: GTK's default theme is drawn
        {"Ember", false, Appearance::Dark},          // in ~/.themes
        {"Dusk", false, Appearance::Light},          // its dark variant only where the settings prefer it
        {"Dusk", true, Appearance::Dark},
        {"Adwaita-dark", false, Appearance::Dark},   // one GTK holds itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.preferDark ? ", dark preferred" : ""));
        home.preferDark(c.preferDark);
        Following following(themeReaderOn(display));
        following.look.follow(c.theme);
        EXPECT_TRUE(following.reports(c.look)) << joined(following.log);
    }
}

// Installed after the start, edited in place, a newer GTK's style sheet
// added: each is read again and said in the log.
TEST(GtkThemeLookTest, AThemeInstalledOrEditedLaterIsFollowed) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    Following following(themeReaderOn(display));
    following.look.follow("Nocturne");
    EXPECT_TRUE(following.reports(Appearance::Light)) << "not installed yet";

    writeThemeFile(home.userThemes() / "Nocturne/gtk-3.0/gtk.css", kDarkWindow);
    EXPECT_TRUE(following.reports(Appearance::Dark)) << "installed";
    EXPECT_TRUE(following.log.contains("The GTK theme \"Nocturne\" draws windows dark (background #202124, text #e8eaed)"))
        << joined(following.log);
    std::ofstream(home.userThemes() / "Nocturne/gtk-3.0/gtk.css") << kLightWindow;
    EXPECT_TRUE(following.reports(Appearance::Light)) << "edited in place";
    writeThemeFile(home.userThemes() / "Nocturne/gtk-3.20/gtk.css", kDarkWindow);
    EXPECT_TRUE(following.reports(Appearance::Dark)) << "a newer GTK's style sheet";
    fs::remove_all(home.userThemes() / "Nocturne");
    EXPECT_TRUE(following.reports(Appearance::Light)) << "removed";
}

// A theme's gtk.css that imports its colours from sheets of other names, in
// other folders, through one another: an edit to any of them, or a sheet an
// edit imports anew appearing, is followed like an edit to gtk.css.
TEST(GtkThemeLookTest, TheSheetsAThemeImportsAreFollowedLikeItsOwn) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    const fs::path theme = home.userThemes() / "Harbour";
    writeThemeFile(theme / "gtk-3.0/gtk.css", "/* the parts */ @import url(\"dist/main.css\");\n");
    writeThemeFile(theme / "gtk-3.0/dist/main.css", "@import '../../common/colours.css';\n");
    writeThemeFile(theme / "common/colours.css", kLightWindow);
    Following following(themeReaderOn(display));
    following.look.follow("Harbour");
    EXPECT_TRUE(following.reports(Appearance::Light)) << joined(following.log);

    std::ofstream(theme / "common/colours.css") << kDarkWindow;
    EXPECT_TRUE(following.reports(Appearance::Dark)) << "a sheet imported through another, edited in place";
    // Read again, whatever it finds: the sheet it now imports is not there yet.
    following.reported.reset();
    std::ofstream(theme / "gtk-3.0/dist/main.css")
        << "@import '../../common/colours.css';\n@import url('file://" << (theme / "late.css").string() << "');\n";
    EXPECT_TRUE(following.reports(Appearance::Dark)) << "the sheet between edited";
    writeThemeFile(theme / "late.css", kLightWindow);
    EXPECT_TRUE(following.reports(Appearance::Light)) << "the sheet it now imports appears";
}

// Where the theme cannot be read (no reader, no display for it), nothing is
// reported, and the log says so once.
TEST(GtkThemeLookTest, AThemeThatCannotBeReadTellsNothingAndTheLogSaysWhyOnce) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    const struct {
        const char* why;
        GtkThemeLook::Reader reader;
        const char* said;
    } cases[] = {
        {"no reader", {"/nonexistent/korvane-theme-reader", display.name(), {}}, "No such file"},
        {"no display", {KORV_THEME_READER, ":9999", {}}, "no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Following following(c.reader);
        following.look.follow("Adwaita-dark");
        EXPECT_TRUE(following.reports(std::nullopt)) << joined(following.log);
        following.look.follow("Adwaita");
        following.look.follow("Adwaita-dark");
        following.loop.runFor(0.5);
        const auto lines = following.log.lines();
        EXPECT_EQ(lines.size(), 1u) << joined(following.log);
        EXPECT_TRUE(following.log.contains("The GTK theme \"Adwaita-dark\" cannot be read")) << joined(following.log);
        EXPECT_TRUE(following.log.contains(c.said)) << joined(following.log);
    }
}

}  // namespace
