// The Xfce panel's look by its own settings (its dark mode, the background
// of the panel holding the tray), read from a mocked settings daemon and
// followed as it says they change.

#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/panel/PanelLookSource.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::host::panel::PanelLookSource;
using platform::ui::Appearance;

// How the GTK theme draws windows: plainly, and in its dark variant.
struct Theme {
    // The GTK theme's look with and without its dark variant. The source's callback picks one of
    // the two.
    Appearance plain;
    Appearance darkVariant;
};

// The lambda holds its own copy of the theme, so the source can outlive the argument. The second
// callback always answers Light.
PanelLookSource xfceLookOn(HostOnBuses& host, const Theme& theme) {
    return PanelLookSource(*host.platform.runLoop, *host.platform.log,
                           {{}, {}, "XFCE", [theme](bool dark) -> std::optional<Appearance> {
                                return dark ? theme.darkVariant : theme.plain;
                            },
                            [] { return Appearance::Light; }, host.bus.get()});
}

TEST(XfcePanelLookTest, ThePanelsDarkModeAndItsOwnBackgroundDecideItsLook) {
    using enum Appearance;
    // A mocked xfconf service runs on private buses, and the host's bus connection reaches it.
    HostOnBuses host({"xfconf"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.bus);
    // Plugin 3 is the systray and sits on panel-1, which makes panel-1 the tray's panel in every
    // row that starts with this fragment.
    const std::string tray = "'/plugins/plugin-3': 'systray', '/panels/panel-1/plugin-ids': [3], ";
    // Navy (0, 0, 0.2) as a solid-style colour at the given alpha. Laid over white at 0.2, it
    // gives about (0.8, 0.8, 0.84), which is light; over black, about (0, 0, 0.04), which is dark.
    const auto seeThroughNavy = [&tray](double alpha) {
        return "{" + tray + "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-rgba': [0.0, 0.0, 0.2, " +
               std::to_string(alpha) + "]}";
    };
    // The first monitor's first workspace: no picture, these colour settings.
    const auto backdrop = [](std::initializer_list<std::pair<const char*, const char*>> settings) {
        // image-style 0 is written first, then each setting under the same key prefix. For
        // example, {{"color-style", "0"}} adds ", '…/workspace0/color-style': 0".
        const std::string workspace = "'/backdrop/screen0/monitor0/workspace0/";
        std::string python = "{" + workspace + "image-style': 0";
        for (const auto& [key, value] : settings) python += ", " + workspace + key + "': " + value;
        return python + "}";
    };
    // The logged hex rounds each channel times 255: 0.1 gives 25.5, shown as 1a, and 0.3 gives
    // 76.5, shown as 4d. The light gradient's middle, (1.0 + 0.8) / 2 = 0.9, gives e6.
    const struct {
        const char* what;
        std::string settings;  // the channel's properties, as Python
        Theme theme;
        Appearance look;
        const char* said;
        // Rows without a backdrop leave the desktop channel empty, which the first see-through row
        // expects.
        std::string desktop = "{}";  // the desktop's backdrop settings, as Python
    } cases[] = {
        {"dark mode, a light theme with a dark variant", "{" + tray + "'/panels/dark-mode': True}", {Light, Dark}, Dark,
         "(panel-1) is drawn with the GTK theme's dark variant"},
        {"a solid dark colour on a light theme",
         "{" + tray + "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-rgba': [0.1, 0.1, 0.3, 1.0]}",
         {Light, Light}, Dark, "drawn in its own colour #1a1a4d"},
        {"a solid light colour on a dark theme",
         "{" + tray + "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-rgba': [0.95, 0.95, 0.9, 1.0]}",
         {Dark, Dark}, Light, "drawn in its own colour #f2f2e6"},
        // A colour the desktop shows through: laid over the backdrop's colour
        // (a gradient's middle); over a picture, judged alone while mostly
        // opaque; with nothing known of the backdrop, the theme.
        {"a see-through colour, no backdrop known",
         "{" + tray + "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-rgba': [0.1, 0.1, 0.1, 0.2]}",
         {Light, Light}, Light, "keeps no backdrop settings"},
        {"navy at a fifth over a white backdrop", seeThroughNavy(0.2), {Dark, Dark}, Light,
         "backdrop is the colour #ffffff", backdrop({{"color-style", "0"}, {"rgba1", "[1.0, 1.0, 1.0, 1.0]"}})},
        {"navy at a fifth over a black backdrop", seeThroughNavy(0.2), {Light, Light}, Dark,
         "backdrop is the colour #000000", backdrop({{"color-style", "0"}, {"rgba1", "[0.0, 0.0, 0.0, 1.0]"}})},
        {"navy at a fifth over a light gradient", seeThroughNavy(0.2), {Dark, Dark}, Light,
         "backdrop is the colour #e6e6e6",
         backdrop({{"color-style", "1"}, {"rgba1", "[1.0, 1.0, 1.0, 1.0]"}, {"rgba2", "[0.8, 0.8, 0.8, 1.0]"}})},
        {"navy at three fifths over a white backdrop", seeThroughNavy(0.6), {Light, Light}, Dark,
         "backdrop is the colour #fefefe", backdrop({{"color-style", "0"}, {"rgba1", "[0.996, 0.996, 0.996, 1.0]"}})},
        {"a mostly opaque colour over a picture", seeThroughNavy(0.6), {Light, Light}, Dark,
         "backdrop is a picture", "{'/backdrop/screen0/monitor0/workspace0/image-style': 5}"},
        {"an older panel's colour, sixteen bits a channel",
         "{" + tray + "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-color': [0, 0, 0, 65535]}",
         {Light, Light}, Dark, "drawn in its own colour #000000"},
        {"the theme's style, a colour set aside",
         "{" + tray + "'/panels/panel-1/background-style': 0, '/panels/panel-1/background-rgba': [0.1, 0.1, 0.1, 1.0]}",
         {Light, Dark}, Light, "(panel-1) is drawn with the GTK theme"},
        {"a picture: the theme is taken",
         "{" + tray + "'/panels/panel-1/background-style': 2, '/panels/panel-1/background-rgba': [0.1, 0.1, 0.1, 1.0]}",
         {Light, Dark}, Light, "is drawn with a picture, which is not read"},
        {"the tray's panel, not the first",
         "{'/panels': [1, 2], '/plugins/plugin-1': 'tasklist', '/panels/panel-1/plugin-ids': [1], "
         "'/plugins/plugin-5': 'systray', '/panels/panel-2/plugin-ids': [5], "
         "'/panels/panel-1/background-style': 1, '/panels/panel-1/background-rgba': [1.0, 1.0, 1.0, 1.0], "
         "'/panels/panel-2/background-style': 1, '/panels/panel-2/background-rgba': [0.2, 0.0, 0.0, 1.0]}",
         {Light, Light}, Dark, "(panel-2) is drawn in its own colour #330000"},
    };
    // Both channels are replaced and a fresh source is built for each row, so no row sees an
    // earlier row's settings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "OK None" is the helper's reply when the Python call returns nothing.
        ASSERT_EQ(host.run("xfconf_channel('xfce4-panel', " + c.settings + ")"), "OK None");
        ASSERT_EQ(host.run("xfconf_channel('xfce4-desktop', " + c.desktop + ")"), "OK None");
        auto source = xfceLookOn(host, c.theme);
        // Asked first as the item asks, which starts the reading; the answer comes later.
        source.lookFor("xfce4-panel");
        // Reading is done over the bus, so the run loop has to turn until the log line for this
        // row appears.
        EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains(c.said); }));
        // The second ask comes after the reading has finished, so it gets the settled look.
        EXPECT_EQ(source.lookFor("xfce4-panel"), c.look);
    }

    // Followed: the dark mode switched on and off, a colour chosen, while Korvane runs.
    ASSERT_EQ(host.run("xfconf_channel('xfce4-panel', {" + tray + "})"), "OK None");
    // The panel holds only the tray, so with the plain theme Light it starts Light. The dark
    // variant, Dark, shows only under dark mode.
    auto source = xfceLookOn(host, {Light, Dark});
    // The look is asked for again on each turn of the run loop until it matches or runUntil gives
    // up.
    const auto lookIs = [&](Appearance look) { return host.runUntil([&] { return source.lookFor("xfce4-panel") == look; }); };
    EXPECT_TRUE(lookIs(Light));
    ASSERT_EQ(host.run("xfconf_set('xfce4-panel', '/panels/dark-mode', True)"), "OK None");
    EXPECT_TRUE(lookIs(Dark)) << "dark mode on";
    // Resetting the property removes it, which takes the panel back to the plain theme.
    ASSERT_EQ(host.run("xfconf_reset('xfce4-panel', '/panels/dark-mode')"), "OK None");
    EXPECT_TRUE(lookIs(Light)) << "dark mode gone";
    // The colour is set before the style. Only the switch to style 1 makes the panel draw in its
    // own colour, at which point black makes the look Dark.
    ASSERT_EQ(host.run("xfconf_set('xfce4-panel', '/panels/panel-1/background-rgba', [0.0, 0.0, 0.0, 1.0])"), "OK None");
    ASSERT_EQ(host.run("xfconf_set('xfce4-panel', '/panels/panel-1/background-style', 1)"), "OK None");
    EXPECT_TRUE(lookIs(Dark)) << "a black panel";
    // The host's log is shared across the whole test, so the sixteen-bit row's earlier line is
    // counted too.
    EXPECT_EQ(linesSaying(*host.platform.log, "drawn in its own colour #000000"), 2) << "once for the table's row, once here";

    // Only the channels' own changes, from the settings service, wake the program.
    EXPECT_EQ(host.run("(lambda rules: len(rules) >= 2 and all(\"sender='org.xfce.Xfconf'\" in r and "
                       "(\"arg0='xfce4-panel'\" in r or \"arg0='xfce4-desktop'\" in r) for r in rules))"
                       "([r for r in process_match_rules(" +
                       std::to_string(getpid()) + ") if \"interface='org.xfce.Xfconf'\" in r])"),
              "OK True");
}

}  // namespace
