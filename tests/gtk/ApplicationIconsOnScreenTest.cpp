// With GTK on a screen, the installed applications' icons come from the icon
// theme the screen's settings name (as the X settings manager tells GTK),
// not from the one the user's GTK settings file names.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/host/apps/IconTheme.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::graphics::Color;
using platform::graphics::Image;

// A theme of one 48-pixel folder holding the editor's icon in one colour.
void writeTheme(const TemporaryFolder& folder, const std::string& theme, Color colour) {
    // The index lists one fixed 48-pixel folder, so the icon written below is the only one the
    // theme offers at any size.
    folder.write("data/icons/" + theme + "/index.theme",
                 "[Icon Theme]\nName=" + theme + "\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // Filled edge to edge, so any pixel sampled from the rasterized icon shows which theme
    // supplied it.
    const auto picture = Image::make({48, 48}, [colour](platform::graphics::Context& ctx) {
        ctx.setFillColor(colour);
        ctx.fillRect({0, 0, 48, 48});
        return true;
    });
    const auto bytes = picture->encodePNG(1);
    folder.write("data/icons/" + theme + "/48x48/apps/example-editor.png", std::string(bytes.begin(), bytes.end()));
}

TEST(ApplicationIconsOnScreen, TheThemeIsTheScreensNotTheSettingsFiles) {
    if (GtkDesktop::shared() == nullptr) GTEST_SKIP() << "no virtual display";
    TemporaryFolder folder;
    // Three themes in three colours, red for the settings file's, green for the screen's and blue
    // for hicolor (the standard fallback), so one sampled pixel tells the three apart.
    writeTheme(folder, "FileTheme", {1, 0, 0, 1});
    writeTheme(folder, "ScreenTheme", {0, 1, 0, 1});
    writeTheme(folder, "hicolor", {0, 0, 1, 1});
    folder.write("home/.config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=FileTheme\n");
    const platform::files::EnvironmentLookup env = [&folder](std::string_view name) -> std::optional<std::string> {
        if (name == "HOME") return (folder.path() / "home").string();
        if (name == "XDG_DATA_HOME") return (folder.path() / "data").string();
        // A folder nothing is written to, so themes installed on the machine cannot supply the
        // icon.
        if (name == "XDG_DATA_DIRS") return (folder.path() / "none").string();
        return std::nullopt;
    };
    // The screen's theme name is swapped into the process-wide GTK settings and put back before
    // any assertion, so a failing check cannot leave it changed for later tests.
    GtkSettings* settings = gtk_settings_get_default();
    gchar* saved = nullptr;
    g_object_get(settings, "gtk-icon-theme-name", &saved, nullptr);
    g_object_set(settings, "gtk-icon-theme-name", "ScreenTheme", nullptr);

    platform::Log log{platform::Log::Sink::Capture};
    const platform::host::ApplicationIcons icons(env, &log);
    const auto pixels = icons.image("example-editor", nullptr)->rasterize(1);
    g_object_set(settings, "gtk-icon-theme-name", saved, nullptr);
    g_free(saved);

    ASSERT_TRUE(pixels);
    // Opaque green: the screen's theme, not the file's red or hicolor's blue.
    EXPECT_EQ(pixels->pixel(16, 16), std::uint32_t{0xff00ff00});
    EXPECT_FALSE(log.contains("No screen")) << "GTK shows on a screen";
}

}  // namespace
