/*
 * Works out whether the desktop prefers a light or dark look and keeps the application's system
 * appearance in line with it. Readings come from KDE's colour scheme files, GSettings, the X
 * settings theme name, the settings portal and the colours drawn by the GTK theme. Each watcher's
 * callback stores its reading in readings_ and calls apply(), which picks the look by a fixed
 * precedence. Callbacks reach the object through a weak reference to self_, so they do nothing
 * once it is gone.
 */
#include "platform/host/appearance/DesktopAppearance.h"

#include <algorithm>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/host/appearance/PortalAppearance.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/ui/Application.h"
#include "platform/ui/Changes.h"

namespace platform::host {

namespace {

constexpr std::uint32_t kPortalDark = 1;
constexpr std::uint32_t kPortalLight = 2;
// Xfce's panel names its window so and gives it this style class.
constexpr const char* kXfcePanelWindowName = "XfcePanelWindow";
constexpr const char* kXfcePanelClass = "xfce4-panel";
constexpr const char* kNoPreference = "The desktop tells no light or dark preference, the light look is used";

}  // namespace

// The loop runs while start is at most the size, so the last segment is checked too. For example,
// "ubuntu:GNOME" checks "ubuntu" and then "GNOME", and answers GSettings.
OwnSettings ownSettingsOf(std::string_view currentDesktop) {
    // A list such as "ubuntu:GNOME" or "KDE".
    for (size_t start = 0; start <= currentDesktop.size();) {
        const size_t end = std::min(currentDesktop.find(':', start), currentDesktop.size());
        const std::string_view name = currentDesktop.substr(start, end - start);
        if (name == "KDE") return OwnSettings::KdeColorScheme;
        if (name == "GNOME") return OwnSettings::GSettings;
        start = end + 1;
    }
    return OwnSettings::None;
}

// The desktop's own setting wins first: KDE's scheme, or GNOME's color-scheme, then GNOME's theme
// colours. After that come the portal, the color-scheme key and the theme's drawn look. For
// example, with GSettings reading "default" and a dark theme, Dark is answered before the portal
// is looked at.
std::optional<ui::Appearance> appearanceOf(const AppearanceReadings& readings) {
    if (readings.own == OwnSettings::KdeColorScheme && readings.kdeColorScheme) return readings.kdeColorScheme;
    if (readings.own == OwnSettings::GSettings) {
        if (readings.colorScheme == "prefer-dark") return ui::Appearance::Dark;
        if (readings.colorScheme == "prefer-light") return ui::Appearance::Light;
        if (readings.themeDrawn) return readings.themeDrawn;
    }
    if (readings.portalScheme == kPortalDark) return ui::Appearance::Dark;
    if (readings.portalScheme == kPortalLight) return ui::Appearance::Light;
    if (readings.colorScheme == "prefer-dark") return ui::Appearance::Dark;
    if (readings.colorScheme == "prefer-light") return ui::Appearance::Light;
    return readings.themeDrawn;
}

// The X settings theme name is preferred over the one from GSettings. Empty names count as none.
std::optional<std::string> themeInUse(const AppearanceReadings& readings) {
    if (readings.xsettingsTheme && !readings.xsettingsTheme->empty()) return readings.xsettingsTheme;
    if (readings.gtkTheme && !readings.gtkTheme->empty()) return readings.gtkTheme;
    return std::nullopt;
}

std::unique_ptr<DesktopAppearance> DesktopAppearance::follow(dbus::BusConnections& bus, ui::Application& application,
                                                             Sources sources) {
    std::unique_ptr<DesktopAppearance> followed(
        new DesktopAppearance(application, bus.mainLoop(), bus.log(), sources.themeReader));
    // Callbacks capture only this weak reference, so a callback that arrives after destruction
    // finds it expired and returns.
    std::weak_ptr<DesktopAppearance*> self = followed->self_;
    followed->readings_.own = ownSettingsOf(sources.currentDesktop);
    if (followed->readings_.own == OwnSettings::KdeColorScheme) followed->followKde(bus.mainLoop(), bus.log(), sources);
    followed->theme_ = std::make_unique<GtkThemeLook>(
        bus.mainLoop(), bus.log(), sources.themeReader, [self](std::optional<ui::Appearance> look, bool firstSinceNamed) {
            if (const auto alive = self.lock()) {
                // Announces an interface change only on the first reading after a theme is named,
                // and only when that reading differs from the one kept.
                keepLoaded((*alive)->themeLoaded_, look, firstSinceNamed);
                (*alive)->readings_.themeDrawn = look;
                (*alive)->apply();
            }
        });
    if (sources.gsettings) {
        followed->gsettings_ = GSettingsTheme::open([self] {
            if (const auto alive = self.lock()) {
                const auto reading = (*alive)->gsettings_->read();
                (*alive)->readings_.colorScheme = reading.colorScheme;
                (*alive)->readings_.gtkTheme = reading.gtkTheme;
                (*alive)->apply();
            }
        });
        // The first GSettings values are read at once, so the first apply() sees them without
        // waiting for a change.
        if (followed->gsettings_) {
            const auto reading = followed->gsettings_->read();
            followed->readings_.colorScheme = reading.colorScheme;
            followed->readings_.gtkTheme = reading.gtkTheme;
        }
    }
    if (sources.xDisplay != nullptr) {
        followed->xsettings_ =
            XSettingsThemeWatch::start(sources.xDisplay, bus.mainLoop(), "Net/ThemeName",
                                       [self](const std::optional<std::string>& theme) {
                                           if (const auto alive = self.lock()) {
                                               (*alive)->readings_.xsettingsTheme = theme;
                                               (*alive)->apply();
                                           }
                                       });
        // Known at once, so that the first look is the theme's.
        if (followed->xsettings_) followed->readings_.xsettingsTheme = followed->xsettings_->reading();
    }
    // portalAnswered_ is set on the portal's first answer, even when it gives no scheme; apply()
    // needs this before it can log that no preference exists.
    followed->portal_ = followPortalColorScheme(bus, [self](std::optional<std::uint32_t> scheme) {
        if (const auto alive = self.lock()) {
            (*alive)->readings_.portalScheme = scheme;
            (*alive)->portalAnswered_ = true;
            (*alive)->apply();
        }
    });
    // The first look is set from whatever readings are known now; later answers correct it through
    // apply().
    followed->apply();
    // What the launch first shows takes the theme's look.
    followed->theme_->awaitReading(kFirstReadingWait);
    return followed;
}

DesktopAppearance::DesktopAppearance(ui::Application& application, RunLoop& loop, Log& log, GtkThemeLook::Reader reader)
    : app_(application), loop_(loop), log_(log), reader_(std::move(reader)) {}

void DesktopAppearance::keepLoaded(std::optional<ui::Appearance>& kept, std::optional<ui::Appearance> look,
                                   bool firstSinceNamed) {
    // Only the first reading since a theme was named counts, and only when it differs from the one
    // kept.
    if (!firstSinceNamed || kept == look) return;
    kept = look;
    ui::announceInterfaceChange();
}

std::optional<ui::Appearance> DesktopAppearance::xfcePanelLook(bool darkVariant) {
    // Index 1 holds the dark variant and index 0 the light one. Each panel reader is made the
    // first time it is asked for and is then kept.
    auto& panel = panel_[darkVariant ? 1 : 0];
    if (!panel) {
        GtkThemeLook::Reader reader = reader_;
        reader.darkVariant = darkVariant;
        reader.windowName = kXfcePanelWindowName;
        reader.windowClass = kXfcePanelClass;
        std::weak_ptr<DesktopAppearance*> self = self_;
        panel = std::make_unique<GtkThemeLook>(
            loop_, log_, std::move(reader), [self, darkVariant](std::optional<ui::Appearance> look, bool firstSinceNamed) {
                if (const auto alive = self.lock()) {
                    keepLoaded((*alive)->panelLoaded_[darkVariant ? 1 : 0], look, firstSinceNamed);
                }
            });
        // The new reader follows the theme in use at once. Until it answers, the loaded look kept
        // so far, possibly none, is returned.
        panel->follow(themeInUse(readings_));
    }
    return panelLoaded_[darkVariant ? 1 : 0];
}

// The colour scheme as kdeglobals holds it, else its own file: both watched,
// the scheme's file moved with the scheme named.
void DesktopAppearance::followKde(RunLoop& loop, Log& log, const Sources& sources) {
    const auto& config = sources.configFolders;
    const auto& data = sources.dataFolders;
    auto files = kde::colorSchemeFiles(config, data);
    // The callback checks whether the set of scheme files changed (for example, when another
    // scheme is named) and moves the watch before reading the scheme again.
    kdeGlobals_ = ConfigFilesWatch::start(loop, log, files.folders, files.names, [this, config, data, files]() mutable {
        if (auto now = kde::colorSchemeFiles(config, data); now != files) {
            files = std::move(now);
            kdeGlobals_->setFiles(files.folders, files.names);
        }
        readings_.kdeColorScheme = kde::colorSchemeLook(config, data);
        apply();
    });
    readings_.kdeColorScheme = kde::colorSchemeLook(config, data);
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::apply() {
    // Another theme named: its colours are read, and reported here again.
    if (theme_) theme_->follow(themeInUse(readings_));
    for (const auto& panel : panel_) {
        if (panel) panel->follow(themeInUse(readings_));
    }
    const auto look = appearanceOf(readings_);
    // The portal and the theme's reader answer last: only then is it known
    // that nobody tells.
    if (!look && portalAnswered_ && !(theme_ && theme_->reading())) {
        // Written once, only when no reading gives a look, the portal has answered and the theme
        // reader has no reading.
        app_.log().writeOnce("ui.appearance", kNoPreference);
    }
    // With no preference found, Light is shown. The application is only told when the shown look
    // changes.
    const ui::Appearance shown = look.value_or(ui::Appearance::Light);
    if (app_.systemAppearance() != shown) app_.setSystemAppearance(shown);
}

}  // namespace platform::host
