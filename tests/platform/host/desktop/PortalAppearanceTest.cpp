// The desktop's light or dark look: through the settings portal, else the
// desktop's own settings (GSettings, the X settings manager's theme).

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/appearance/DesktopAppearance.h"
#include "platform/host/appearance/PortalAppearance.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/ui/Application.h"
#include "tests/platform/host/XSettingsManager.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/HostOnBuses.h"
#include "tests/platform/host/desktop/OnPrivateBus.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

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

// Which source wins when several tell.
TEST(PortalAppearanceTest, ThePortalFirstThenTheColourSchemeThenTheThemesName) {
    const auto dark = Appearance::Dark, light = Appearance::Light;
    const struct {
        AppearanceReadings readings;
        std::optional<Appearance> look;
    } cases[] = {
        {{}, std::nullopt},
        {{1u, "prefer-light", "Adwaita", "Adwaita"}, dark},
        {{2u, "prefer-dark", "Adwaita-dark", "Adwaita-dark"}, light},
        {{0u, "prefer-dark", "Adwaita", "Adwaita"}, dark},
        {{0u, "prefer-light", "Adwaita-dark", std::nullopt}, light},
        {{std::nullopt, "default", "Adwaita-dark", "Adwaita"}, dark},
        {{std::nullopt, "default", "Greybird", "Adwaita-dark"}, light},
        {{std::nullopt, "default", std::nullopt, "Yaru-Dark"}, dark},
        {{std::nullopt, std::nullopt, "HighContrast", std::nullopt}, light},
        {{std::nullopt, "default", "", ""}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::host::appearanceOf(c.readings), c.look)
            << c.readings.portalScheme.value_or(99) << " " << c.readings.colorScheme.value_or("-") << " "
            << c.readings.xsettingsTheme.value_or("-") << " " << c.readings.gtkTheme.value_or("-");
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
        {"GNOME", {2u, "prefer-dark", std::nullopt, "Adwaita"}, dark},
        {"ubuntu:GNOME", {1u, "prefer-light", std::nullopt, "Adwaita"}, light},
        {"GNOME", {1u, "default", std::nullopt, "Adwaita"}, light},
        {"GNOME", {2u, "default", std::nullopt, "Adwaita-dark"}, dark},
        // An older GNOME without a colour scheme: its theme.
        {"GNOME", {1u, std::nullopt, std::nullopt, "Adwaita"}, light},
        {"KDE", {2u, "prefer-light", "Breeze", "Breeze", OwnSettings::None, dark}, dark},
        {"KDE", {1u, "prefer-dark", "Breeze", "Breeze", OwnSettings::None, light}, light},
        // Elsewhere the portal first, as before.
        {"XFCE", {1u, "prefer-light", "Greybird", "Greybird"}, dark},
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

    const auto followed = DesktopAppearance::follow(*host.bus, application, {nullptr, true});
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
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    auto& application = *host.platform.application;
    const auto followed = DesktopAppearance::follow(*host.bus, application, {display.name().c_str(), false});
    const auto lookIs = [&](Appearance look) {
        return host.runUntil([&] { return application.systemAppearance() == look; });
    };
    // No manager yet: nothing to read, and the watch waits for one.
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    XSettingsManager manager(display.name(), "Net/ThemeName");
    manager.start("Adwaita-dark");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    manager.set("Greybird");
    EXPECT_TRUE(lookIs(Appearance::Light));
    manager.set("Greybird-dark");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    // Once the manager is gone nobody tells: the light look.
    manager.quit();
    EXPECT_TRUE(lookIs(Appearance::Light));

    // Another manager is heard, and read at once by a watch that starts while it runs.
    XSettingsManager next(display.name(), "Net/ThemeName");
    next.start("Adwaita-dark");
    EXPECT_TRUE(lookIs(Appearance::Dark));
    application.setSystemAppearance(Appearance::Light);
    const auto again = DesktopAppearance::follow(*host.bus, application, {display.name().c_str(), false});
    EXPECT_TRUE(lookIs(Appearance::Dark));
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
