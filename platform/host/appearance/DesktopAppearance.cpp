#include "platform/host/appearance/DesktopAppearance.h"

#include <algorithm>
#include <cctype>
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
constexpr const char* kNoPreference = "The desktop tells no light or dark preference, the light look is used";

bool namesADarkTheme(std::string_view theme) {
    constexpr std::string_view dark = "dark";
    return std::search(theme.begin(), theme.end(), dark.begin(), dark.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != theme.end();
}

std::optional<ui::Appearance> themeLook(const std::optional<std::string>& theme) {
    if (!theme || theme->empty()) return std::nullopt;
    return namesADarkTheme(*theme) ? ui::Appearance::Dark : ui::Appearance::Light;
}

}  // namespace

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

std::optional<ui::Appearance> appearanceOf(const AppearanceReadings& readings) {
    if (readings.own == OwnSettings::KdeColorScheme && readings.kdeColorScheme) return readings.kdeColorScheme;
    if (readings.own == OwnSettings::GSettings) {
        if (readings.colorScheme == "prefer-dark") return ui::Appearance::Dark;
        if (readings.colorScheme == "prefer-light") return ui::Appearance::Light;
        if (const auto theme = themeLookOf(readings)) return theme;
    }
    if (readings.portalScheme == kPortalDark) return ui::Appearance::Dark;
    if (readings.portalScheme == kPortalLight) return ui::Appearance::Light;
    if (readings.colorScheme == "prefer-dark") return ui::Appearance::Dark;
    if (readings.colorScheme == "prefer-light") return ui::Appearance::Light;
    return themeLookOf(readings);
}

std::optional<ui::Appearance> themeLookOf(const AppearanceReadings& readings) {
    if (const auto look = themeLook(readings.xsettingsTheme)) return look;
    return themeLook(readings.gtkTheme);
}

std::unique_ptr<DesktopAppearance> DesktopAppearance::follow(dbus::BusConnections& bus, ui::Application& application,
                                                             Sources sources) {
    std::unique_ptr<DesktopAppearance> followed(new DesktopAppearance(application));
    std::weak_ptr<DesktopAppearance*> self = followed->self_;
    followed->readings_.own = ownSettingsOf(sources.currentDesktop);
    if (followed->readings_.own == OwnSettings::KdeColorScheme) {
        followed->kdeGlobals_ = ConfigFilesWatch::start(
            bus.mainLoop(), bus.log(), sources.configFolders, {"kdeglobals"}, [self, config = sources.configFolders, data = sources.dataFolders] {
                if (const auto alive = self.lock()) {
                    (*alive)->readings_.kdeColorScheme = kde::colorSchemeLook(config, data);
                    (*alive)->apply();
                }
            });
        followed->readings_.kdeColorScheme = kde::colorSchemeLook(sources.configFolders, sources.dataFolders);
    }
    if (sources.gsettings) {
        followed->gsettings_ = GSettingsTheme::open([self] {
            if (const auto alive = self.lock()) {
                const auto reading = (*alive)->gsettings_->read();
                (*alive)->readings_.colorScheme = reading.colorScheme;
                (*alive)->readings_.gtkTheme = reading.gtkTheme;
                (*alive)->apply();
            }
        });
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
    }
    followed->portal_ = followPortalColorScheme(bus, [self](std::optional<std::uint32_t> scheme) {
        if (const auto alive = self.lock()) {
            (*alive)->readings_.portalScheme = scheme;
            (*alive)->portalAnswered_ = true;
            (*alive)->apply();
        }
    });
    followed->apply();
    return followed;
}

DesktopAppearance::DesktopAppearance(ui::Application& application) : app_(application) {}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::apply() {
    const auto look = appearanceOf(readings_);
    // The portal answers last: only then is it known that nobody tells.
    if (!look && portalAnswered_) app_.log().writeOnce("ui.appearance", kNoPreference);
    const ui::Appearance shown = look.value_or(ui::Appearance::Light);
    if (app_.systemAppearance() != shown) app_.setSystemAppearance(shown);
    // A panel drawn with the theme changes with it, whatever the preference.
    const auto theme = themeLook();
    if (theme != themeLook_) {
        themeLook_ = theme;
        ui::announceInterfaceChange();
    }
}

}  // namespace platform::host
