#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/appearance/GSettingsTheme.h"
#include "platform/host/appearance/XSettingsTheme.h"
#include "platform/ui/Appearance.h"

namespace platform::ui {
class Application;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// What the desktop's sources last said about its look.
struct AppearanceReadings {
    std::optional<std::uint32_t> portalScheme;  // the settings portal: 1 dark, 2 light, 0 no preference
    std::optional<std::string> colorScheme;     // GSettings: "prefer-dark", "prefer-light", "default"
    std::optional<std::string> xsettingsTheme;  // the X settings manager's theme name
    std::optional<std::string> gtkTheme;        // GSettings' theme name
};

// The look the readings ask for: the portal's preference, else the desktop's
// own colour scheme, else its theme (a name with "dark" in it is a dark
// theme: the X settings manager's name, which the running toolkits use,
// before the stored one); nothing when no source tells.
std::optional<ui::Appearance> appearanceOf(const AppearanceReadings& readings);

// The look the GTK theme's name says (the X settings manager's, else the
// stored one), whatever the colour-scheme preference: what a panel drawn with
// the theme looks like.
std::optional<ui::Appearance> themeLookOf(const AppearanceReadings& readings);

// Keeps the application's system appearance with the desktop's light or dark
// look, from the settings portal, GSettings and the X settings manager, and
// follows each of them while it changes. When none tells, the light look is
// kept, said once in the log.
class DesktopAppearance {
public:
    struct Sources {
        const char* xDisplay = nullptr;  // the X settings manager's display; nullptr: none
        bool gsettings = false;
    };
    static std::unique_ptr<DesktopAppearance> follow(dbus::BusConnections& bus, ui::Application& application,
                                                     Sources sources);
    ~DesktopAppearance();
    std::optional<ui::Appearance> themeLook() const { return themeLookOf(readings_); }
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

private:
    explicit DesktopAppearance(ui::Application& application) : app_(application) {}
    void apply();

    ui::Application& app_;
    AppearanceReadings readings_;
    bool portalAnswered_ = false;
    std::optional<ui::Appearance> themeLook_;
    std::unique_ptr<GSettingsTheme> gsettings_;
    std::unique_ptr<XSettingsThemeWatch> xsettings_;
    // Readings handed over after the object is gone are dropped.
    std::shared_ptr<DesktopAppearance*> self_ = std::make_shared<DesktopAppearance*>(this);
};

}  // namespace platform::host
