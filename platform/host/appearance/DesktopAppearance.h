#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/appearance/GSettingsTheme.h"
#include "platform/host/appearance/GtkThemeLook.h"
#include "platform/host/appearance/XSettingsTheme.h"
#include "platform/ui/Appearance.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::ui {
class Application;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

class ConfigFilesWatch;

// The desktop whose own settings are known: GNOME keeps its look in
// GSettings, KDE in its colour scheme (kdeglobals).
enum class OwnSettings { None, GSettings, KdeColorScheme };
OwnSettings ownSettingsOf(std::string_view currentDesktop);

// What the desktop's sources last said about its look.
struct AppearanceReadings {
    std::optional<std::uint32_t> portalScheme;  // the settings portal: 1 dark, 2 light, 0 no preference
    std::optional<std::string> colorScheme;     // GSettings: "prefer-dark", "prefer-light", "default"
    std::optional<std::string> xsettingsTheme;  // the X settings manager's theme name
    std::optional<std::string> gtkTheme;        // GSettings' theme name
    std::optional<ui::Appearance> themeDrawn;   // how the theme in use draws windows, as read
    OwnSettings own = OwnSettings::None;        // the running desktop's
    std::optional<ui::Appearance> kdeColorScheme = std::nullopt;
};

// The look the readings ask for. The running desktop's own setting first,
// where it is known: the portal's back end may be another desktop's, answering
// from that desktop's settings. On GNOME its colour scheme, else its theme
// (a scheme of "default" is GNOME's light style over the theme); on KDE its
// colour scheme. Elsewhere the portal's preference, else GSettings' colour
// scheme, else how the theme draws windows; nothing when no source tells.
std::optional<ui::Appearance> appearanceOf(const AppearanceReadings& readings);

// The GTK theme in use: the X settings manager's, which the running toolkits
// take, else the stored one.
std::optional<std::string> themeInUse(const AppearanceReadings& readings);

// Keeps the application's system appearance with the desktop's light or dark
// look, from the settings portal, GSettings, the X settings manager and the
// colours of the GTK theme they name, and follows each of them while it
// changes (the theme's and KDE's colour scheme's own files too). When none tells, the light look is
// kept, said once in the log.
class DesktopAppearance {
public:
    // How long the start waits for the GTK theme's first reading, so that what
    // the launch first shows has the theme's look.
    static constexpr double kFirstReadingWait = 1.0;  // seconds

    struct Sources {
        const char* xDisplay = nullptr;  // the X settings manager's display; nullptr: none
        bool gsettings = false;
        std::string currentDesktop = {};  // XDG_CURRENT_DESKTOP
        std::vector<std::filesystem::path> configFolders = {};  // where KDE's colour scheme cascades
        std::vector<std::filesystem::path> dataFolders = {};    // where its schemes' own files are
        GtkThemeLook::Reader themeReader = {};  // how the GTK theme's colours are read
    };
    static std::unique_ptr<DesktopAppearance> follow(dbus::BusConnections& bus, ui::Application& application,
                                                     Sources sources);
    ~DesktopAppearance();
    // How a program running on the desktop draws windows with the GTK theme
    // in use, whatever the colour-scheme preference. Its GTK loaded the theme
    // when the theme setting last changed (or at its start) and keeps that
    // until the setting changes again, so this is the reading made then, not
    // one of the theme's files installed or edited since (Korvane's own look
    // follows those: its GTK reloads the theme when the look is set).
    std::optional<ui::Appearance> themeLook() const { return themeLoaded_; }
    // The same for Xfce's panel: the theme as it draws the panel's window (its
    // widget name and style class, which a theme may colour apart from other
    // windows), in its dark variant where the panel's dark mode asks for it;
    // read from the first time it is asked for, nothing until then.
    std::optional<ui::Appearance> xfcePanelLook(bool darkVariant);
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

private:
    DesktopAppearance(ui::Application& application, RunLoop& loop, Log& log, GtkThemeLook::Reader reader);
    void followKde(RunLoop& loop, Log& log, const Sources& sources);
    void apply();
    // A reading for a panel drawn with the theme: kept when it is the one
    // made as the theme was named.
    static void keepLoaded(std::optional<ui::Appearance>& kept, std::optional<ui::Appearance> look, bool firstSinceNamed);

    ui::Application& app_;
    RunLoop& loop_;
    Log& log_;
    GtkThemeLook::Reader reader_;
    AppearanceReadings readings_;
    bool portalAnswered_ = false;
    std::optional<ui::Appearance> themeLoaded_;
    // Xfce's panel, plainly and in the theme's dark variant.
    std::array<std::optional<ui::Appearance>, 2> panelLoaded_;
    std::array<std::unique_ptr<GtkThemeLook>, 2> panel_;
    std::unique_ptr<GSettingsTheme> gsettings_;
    std::unique_ptr<XSettingsThemeWatch> xsettings_;
    std::unique_ptr<ConfigFilesWatch> kdeGlobals_;
    std::unique_ptr<GtkThemeLook> theme_;
    std::shared_ptr<void> portal_;
    // Readings handed over after the object is gone are dropped.
    std::shared_ptr<DesktopAppearance*> self_ = std::make_shared<DesktopAppearance*>(this);
};

}  // namespace platform::host
