// The desktop's light or dark look: through the settings portal, else the
// desktop's own settings (GSettings, the X settings manager's theme).

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/appearance/DesktopAppearance.h"
#include "platform/host/appearance/PortalAppearance.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/PanelLookSource.h"
#include "platform/ui/Application.h"
#include "tests/platform/host/GtkThemes.h"
#include "tests/platform/host/XSettingsManager.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/HostOnBuses.h"
#include "tests/platform/host/desktop/OnPrivateBus.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

namespace fs = std::filesystem;
using platform::host::AppearanceReadings;
using platform::host::DesktopAppearance;
using platform::ui::Appearance;

TEST(PortalAppearanceTest, ReadAtStartAndFollowedLiveWithEitherKindOfPortal) {
    for (const char* portal : {"portal-settings", "portal-settings-old"}) {
        SCOPED_TRACE(portal);
        HostOnBuses host({portal}, HostOnBuses::With::InterfaceServices);
        ASSERT_TRUE(host.buses.ready() && host.platform.application);
        auto& application = *host.platform.application;
        ASSERT_EQ(host.buses.run("set_color_scheme(1, announce=False)"), "OK None");

        const auto followed = DesktopAppearance::follow(*host.bus, application, {});
        EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Dark; }));

        for (const int scheme : {2, 1}) {
            ASSERT_EQ(host.buses.run("set_color_scheme(" + std::to_string(scheme) + ")"), "OK None");
            const Appearance expected = scheme == 1 ? Appearance::Dark : Appearance::Light;
            EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == expected; })) << scheme;
        }
        EXPECT_FALSE(host.platform.log->contains("no light or dark preference"));
        // "No preference" (0), with no other source to ask: the light look, and the log says why.
        ASSERT_EQ(host.buses.run("set_color_scheme(0)"), "OK None");
        EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Light; }));
        EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    }
}

// A session bus that has not answered at the start: the portal is read, and
// followed, once it answers.
TEST(PortalAppearanceTest, ALateSessionBusIsReadAndFollowedOnceItAnswers) {
    using platform::host::dbus::BusKind;
    HostOnBuses host({"portal-settings"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    ASSERT_EQ(host.buses.run("set_color_scheme(1, announce=False)"), "OK None");
    ASSERT_TRUE(host.connectWithSessionBusLate());

    const auto followed = DesktopAppearance::follow(*host.bus, application, {});
    ASSERT_EQ(host.buses.run("pause_bus(False, False)"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Dark; },
                              std::chrono::seconds(10)));
    ASSERT_EQ(host.buses.run("set_color_scheme(2)"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Light; }));
}

TEST(PortalAppearanceTest, WithoutThePortalTheLookStaysLightAndTheLogSaysSoOnce) {
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    const auto followed = DesktopAppearance::follow(*host.bus, *host.platform.application, {});
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    EXPECT_EQ(host.platform.application->systemAppearance(), Appearance::Light);
}

// Which source wins when several tell; the theme by how it draws windows,
// whatever its name.
TEST(PortalAppearanceTest, ThePortalFirstThenTheColourSchemeThenTheThemesColours) {
    const auto dark = Appearance::Dark, light = Appearance::Light;
    const std::optional<Appearance> unread;
    const struct {
        std::optional<std::uint32_t> portal;
        std::optional<std::string> colorScheme;
        std::optional<Appearance> themeDrawn;
        std::optional<Appearance> look;
    } cases[] = {
        {std::nullopt, std::nullopt, unread, std::nullopt},
        {1u, "prefer-light", light, dark},
        {2u, "prefer-dark", dark, light},
        {0u, "prefer-dark", light, dark},
        {0u, "prefer-light", dark, light},
        {std::nullopt, "default", dark, dark},
        {std::nullopt, "default", light, light},
        {std::nullopt, "default", unread, std::nullopt},
    };
    for (const auto& c : cases) {
        AppearanceReadings readings;
        readings.portalScheme = c.portal;
        readings.colorScheme = c.colorScheme;
        readings.themeDrawn = c.themeDrawn;
        EXPECT_EQ(platform::host::appearanceOf(readings), c.look)
            << c.portal.value_or(99) << " " << c.colorScheme.value_or("-") << " " << (c.themeDrawn == dark);
    }
}

// Where the portal and the running desktop's own setting disagree (a portal
// back end of another desktop answers from that desktop's settings), the
// desktop's own wins.
TEST(PortalAppearanceTest, TheRunningDesktopsOwnSettingWinsOverThePortal) {
    using platform::host::OwnSettings;
    const auto dark = Appearance::Dark, light = Appearance::Light;
    const struct {
        const char* desktop;
        AppearanceReadings readings;
        std::optional<Appearance> look;
    } cases[] = {
        {"GNOME", {2u, "prefer-dark", std::nullopt, "Adwaita", light}, dark},
        {"ubuntu:GNOME", {1u, "prefer-light", std::nullopt, "Adwaita", dark}, light},
        {"GNOME", {1u, "default", std::nullopt, "Adwaita", light}, light},
        {"GNOME", {2u, "default", std::nullopt, "Adwaita-dark", dark}, dark},
        // An older GNOME without a colour scheme: its theme.
        {"GNOME", {1u, std::nullopt, std::nullopt, "Adwaita", light}, light},
        {"KDE", {2u, "prefer-light", "Breeze", "Breeze", light, OwnSettings::None, dark}, dark},
        {"KDE", {1u, "prefer-dark", "Breeze", "Breeze", dark, OwnSettings::None, light}, light},
        // Elsewhere the portal first, as before.
        {"XFCE", {1u, "prefer-light", "Greybird", "Greybird", light}, dark},
    };
    for (const auto& c : cases) {
        AppearanceReadings readings = c.readings;
        readings.own = platform::host::ownSettingsOf(c.desktop);
        EXPECT_EQ(platform::host::appearanceOf(readings), c.look)
            << c.desktop << " " << readings.portalScheme.value_or(99) << " " << readings.colorScheme.value_or("-");
    }
}

// A portal installed but not running is not started to be asked, and is read
// once something else starts it.
TEST(PortalAppearanceTest, APortalThatDoesNotRunIsNotStartedAndIsReadOnceItRuns) {
    {
        PrivateBusDaemon session(std::vector<PrivateBusDaemon::Service>{{"org.freedesktop.portal.Desktop", "exit 0"}});
        ASSERT_TRUE(session.ready());
        OnPrivateBus program(session, platform::host::dbus::BusKind::Session);
        ASSERT_TRUE(program.bus.connected(platform::host::dbus::BusKind::Session));
        bool reported = false;
        const auto followed = platform::host::followPortalColorScheme(program.bus, [&](auto) { reported = true; });
        for (int i = 0; i < 500 && !reported; ++i) program.loop.runFor(0.01);
        EXPECT_TRUE(reported);
        EXPECT_FALSE(session.started("org.freedesktop.portal.Desktop"));
    }
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    const auto followed = DesktopAppearance::follow(*host.bus, application, {});
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    ASSERT_EQ(host.buses.run("start('portal-settings')"), "OK None");
    ASSERT_EQ(host.buses.run("set_color_scheme(1, announce=False)"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Dark; }));
}

// GSettings in memory: what the desktop's settings daemon would write.
TEST(PortalAppearanceTest, WithoutThePortalTheDesktopsGSettingsAreReadAndFollowed) {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(g_settings_schema_source_get_default(), "org.gnome.desktop.interface", TRUE);
    ASSERT_NE(schema, nullptr) << "the desktop's schemas are installed by the set-up script";
    g_settings_schema_unref(schema);
    GSettings* desktop = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_string(desktop, "gtk-theme", "Adwaita-dark");
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());

    const auto followed =
        DesktopAppearance::follow(*host.bus, application, {nullptr, true, "", {}, {}, themeReaderOn(display)});
    const auto lookIs = [&](Appearance look) {
        return host.runUntil([&] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            return application.systemAppearance() == look;
        });
    };
    EXPECT_TRUE(lookIs(Appearance::Dark)) << "a dark theme";
    g_settings_set_string(desktop, "color-scheme", "prefer-light");
    EXPECT_TRUE(lookIs(Appearance::Light)) << "the colour scheme before the theme";
    g_settings_set_string(desktop, "color-scheme", "prefer-dark");
    g_settings_set_string(desktop, "gtk-theme", "Adwaita");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    g_settings_set_string(desktop, "color-scheme", "default");
    EXPECT_TRUE(lookIs(Appearance::Light)) << "the light theme again";
    EXPECT_FALSE(host.platform.log->contains("no light or dark preference"));
    g_object_unref(desktop);
}

TEST(PortalAppearanceTest, WithoutThePortalTheXSettingsManagersThemeIsReadAndFollowed) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    writeThemeFile(home.userThemes() / "Nightfall/gtk-3.0/gtk.css", kDarkWindow);
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    const DesktopAppearance::Sources sources{display.name().c_str(), false, "", {}, {}, themeReaderOn(display)};
    const auto followed = DesktopAppearance::follow(*host.bus, application, sources);
    const auto lookIs = [&](Appearance look) {
        return host.runUntil([&] { return application.systemAppearance() == look; }, std::chrono::seconds(20));
    };
    // No manager yet: nothing to read, and the watch waits for one.
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    XSettingsManager manager(display.name(), "Net/ThemeName");
    manager.start("Adwaita-dark");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    manager.set("Greybird-dark");
    EXPECT_TRUE(lookIs(Appearance::Light)) << "not installed: GTK's default theme is drawn";
    manager.set("Nightfall");
    EXPECT_TRUE(lookIs(Appearance::Dark)) << "a dark theme of a neutral name";
    EXPECT_EQ(followed->themeLook(), Appearance::Dark);
    // Once the manager is gone nobody tells: the light look.
    manager.quit();
    EXPECT_TRUE(lookIs(Appearance::Light));

    // Another manager is heard, and read at once by a watch that starts while
    // it runs: the theme's look is there before the launch goes on to show
    // anything, unless the reading takes longer than the start waits for it.
    XSettingsManager next(display.name(), "Net/ThemeName");
    next.start("Nightfall");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    application.setSystemAppearance(Appearance::Light);
    const auto started = std::chrono::steady_clock::now();
    const auto again = DesktopAppearance::follow(*host.bus, application, sources);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(application.systemAppearance() == Appearance::Dark ||
                waited.count() >= DesktopAppearance::kFirstReadingWait * 0.95)
        << "returned after " << waited.count() << " s without the reading";
    EXPECT_TRUE(lookIs(Appearance::Dark));
}

// The theme in use installed and edited in place while chosen: Korvane's
// own look follows its files (its GTK reloads the theme when the look is
// set), but a panel drawn with the theme keeps what its GTK loaded when the
// theme was last chosen, until it is chosen again. The dark variant, for a
// panel that prefers it, is read as such.
TEST(PortalAppearanceTest, AThemeEditedWhileChosenIsFollowedByKorvaneAndByXfcesPanelOnlyOnceChosenAgain) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    writeThemeFile(home.userThemes() / "Dusk/gtk-3.0/gtk.css", kLightWindow);
    writeThemeFile(home.userThemes() / "Dusk/gtk-3.0/gtk-dark.css", kDarkWindow);
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    XSettingsManager manager(display.name(), "Net/ThemeName");
    manager.start("Midnight");
    const auto followed = DesktopAppearance::follow(*host.bus, application,
                                                    {display.name().c_str(), false, "XFCE", {}, {}, themeReaderOn(display)});
    platform::host::panel::PanelLookSource panel(
        *host.platform.runLoop, *host.platform.log,
        {{}, {}, "XFCE",
         [&](bool dark) { return followed->xfcePanelLook(dark); }, nullptr, nullptr});
    const auto looksAre = [&](Appearance own, Appearance ofPanel) {
        return host.runUntil([&] { return application.systemAppearance() == own && panel.lookFor("xfce4-panel") == ofPanel; },
                             std::chrono::seconds(20));
    };
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Light)) << "not installed: GTK's default theme";
    // The panel keeps a reading made before the theme came, as its GTK did: the
    // light look above may be no reading yet (a loaded machine).
    EXPECT_TRUE(host.runUntil(
        [&] {
            return linesSaying(*host.platform.log, "The GTK theme \"Midnight\" draws windows light") > 0 &&
                   linesSaying(*host.platform.log, "The GTK theme \"Midnight\" draws the window XfcePanelWindow light") > 0;
        },
        std::chrono::seconds(20)));
    writeThemeFile(home.userThemes() / "Midnight/gtk-3.0/gtk.css", kDarkWindow);
    EXPECT_TRUE(looksAre(Appearance::Dark, Appearance::Light)) << "installed while chosen";
    manager.set("Adwaita");
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Light));
    manager.set("Midnight");
    EXPECT_TRUE(looksAre(Appearance::Dark, Appearance::Dark)) << "chosen again";
    std::ofstream(home.userThemes() / "Midnight/gtk-3.0/gtk.css") << kLightWindow;
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Dark)) << "edited in place while chosen";

    manager.set("Dusk");
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Light));
    EXPECT_TRUE(host.runUntil([&] { return followed->xfcePanelLook(true) == Appearance::Dark; }, std::chrono::seconds(20)))
        << "its dark variant";
    EXPECT_EQ(followed->themeLook(), Appearance::Light);
}

// A theme may draw Xfce's panel in colours of its own, apart from its
// windows: by the panel's style class or its window's name. The panel's look
// is read from those, Korvane's own from the windows'.
TEST(PortalAppearanceTest, AThemesOwnRulesForXfcesPanelDecideThePanelsLook) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    ThemeHome home;
    const std::string darkPanel = "{ background-color: #202124; color: #e8eaed; }\n";
    writeThemeFile(home.userThemes() / "Shore/gtk-3.0/gtk.css", std::string(kLightWindow) + ".xfce4-panel.background " + darkPanel);
    writeThemeFile(home.userThemes() / "Pier/gtk-3.0/gtk.css", std::string(kLightWindow) + "#XfcePanelWindow " + darkPanel);
    writeThemeFile(home.userThemes() / "Cove/gtk-3.0/gtk.css",
                   std::string(kDarkWindow) + ".xfce4-panel.background { background-color: #f6f5f4; color: #2e3436; }\n");
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    XSettingsManager manager(display.name(), "Net/ThemeName");
    manager.start("Shore");
    const auto followed = DesktopAppearance::follow(*host.bus, application,
                                                    {display.name().c_str(), false, "XFCE", {}, {}, themeReaderOn(display)});
    platform::host::panel::PanelLookSource panel(
        *host.platform.runLoop, *host.platform.log,
        {{}, {}, "XFCE", [&](bool dark) { return followed->xfcePanelLook(dark); }, nullptr, nullptr});
    const auto looksAre = [&](Appearance own, Appearance ofPanel) {
        return host.runUntil([&] { return application.systemAppearance() == own && panel.lookFor("xfce4-panel") == ofPanel; },
                             std::chrono::seconds(20));
    };
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Dark)) << "by the panel's style class";
    manager.set("Pier");
    EXPECT_TRUE(looksAre(Appearance::Light, Appearance::Dark)) << "by the panel window's name";
    manager.set("Cove");
    EXPECT_TRUE(looksAre(Appearance::Dark, Appearance::Light)) << "a light panel on a dark theme";
    EXPECT_TRUE(host.platform.log->contains("The GTK theme \"Cove\" draws the window XfcePanelWindow light"));
}

// KDE's colour scheme named in kdeglobals without its colours (as a Global
// Theme leaves it) is read from the scheme's own file, which a person saving
// changes to the scheme in use edits in place: the application's look and a
// Plasma panel drawn in the scheme's colours follow it, and the scheme's file
// is watched anew when another scheme is chosen.
TEST(PortalAppearanceTest, KdesColourSchemeFileEditedInPlaceIsFollowed) {
    TemporaryFolder root;
    const fs::path config = root.path() / "config", data = root.path() / "share";
    root.write("config/kdeglobals", "[General]\nColorScheme=Harbour\n");
    root.write("share/color-schemes/Harbour.colors", "[Colors:Window]\nBackgroundNormal=239,240,241\n");
    root.write("share/color-schemes/Lagoon.colors", "[Colors:Window]\nBackgroundNormal=250,250,250\n");
    root.write("share/plasma/desktoptheme/default/metadata.json", "{}");
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    const auto followed = DesktopAppearance::follow(*host.bus, application, {nullptr, false, "KDE", {config}, {data}});
    platform::host::panel::PanelLookSource panel(*host.platform.runLoop, *host.platform.log,
                                                 {{config}, {data}, "KDE", nullptr, nullptr});
    const auto bothAre = [&](Appearance look) {
        return host.runUntil([&] { return application.systemAppearance() == look && panel.lookFor("plasmashell") == look; });
    };
    EXPECT_TRUE(bothAre(Appearance::Light));
    std::ofstream(data / "color-schemes/Harbour.colors") << "[Colors:Window]\nBackgroundNormal=35,38,41\n";
    EXPECT_TRUE(bothAre(Appearance::Dark)) << "the scheme in use edited in place";
    root.write("config/kdeglobals", "[General]\nColorScheme=Lagoon\n");
    EXPECT_TRUE(bothAre(Appearance::Light)) << "another scheme chosen";
    std::ofstream(data / "color-schemes/Lagoon.colors") << "[Colors:Window]\nBackgroundNormal=20,20,20\n";
    EXPECT_TRUE(bothAre(Appearance::Dark)) << "the scheme now in use edited in place";
}

TEST(PortalAppearanceTest, TheXSettingsBlobIsReadDefensively) {
    // Byte order, serial, one text setting "A" = "xy"; then cut at every length.
    const std::vector<uint8_t> blob{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 'A', 0, 0, 0,
                                    0, 0, 0, 0, 2, 0, 0, 0, 'x', 'y', 0, 0};
    EXPECT_EQ(platform::host::xsettingsText(blob, "A"), "xy");
    EXPECT_EQ(platform::host::xsettingsText(blob, "B"), std::nullopt);
    for (size_t length = 0; length < blob.size(); ++length) {
        EXPECT_EQ(platform::host::xsettingsText({blob.data(), length}, "A"), std::nullopt) << length;
    }
    // Most significant byte first.
    const std::vector<uint8_t> big{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 'A', 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 2, 'x', 'y', 0, 0};
    EXPECT_EQ(platform::host::xsettingsText(big, "A"), "xy");
}

}  // namespace
