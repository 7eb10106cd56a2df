#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/kde/KdeConfig.h"
#include "platform/host/panel/PanelLook.h"
#include "platform/host/panel/ShellTopBar.h"

namespace platform {
class Log;
class RunLoop;
}

namespace platform::host {
class ConfigFilesWatch;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host::panel {

// Gathers the facts of the panel's look on the running desktop. Plasma's
// files (plasmarc and kdeglobals in the configuration folders, the drawn
// style's own files and the colour scheme's file in the data folders) are read once its panel is first
// asked for and again whenever one of them changes, also where it did not
// exist yet, and when plasmashell starts again (the interface is then told
// of a change, so the icon is drawn anew). The style is the one plasmashell
// draws: a Global Theme's defaults written since it started wait for its
// next start (kde::foldersPlasmaShellRead). Xfce's panel settings (its dark mode, each panel's background) are
// read once its panel is first asked for and followed as the settings daemon
// says they change, and the desktop's backdrop from the first time the
// panel's own colour is see-through; the shell's top bar likewise (ShellTopBar); nothing is
// watched on the other desktops.
class PanelLookSource {
public:
    struct Desktop {
        std::vector<std::filesystem::path> configFolders;  // files::configurationFolders
        std::vector<std::filesystem::path> dataFolders;    // files::dataFolders
        std::string currentDesktop;          // XDG_CURRENT_DESKTOP
        // How the GTK theme draws Xfce's panel window in a running program,
        // in its dark variant where asked.
        std::function<std::optional<ui::Appearance>(bool darkVariant)> gtkTheme;
        std::function<ui::Appearance()> preference;
        dbus::BusConnections* bus = nullptr;  // where Xfce's panel settings and the shell are asked; none: not read
        std::vector<std::filesystem::path> themeFolders = {};  // gtkThemeFolders: the shell's user themes are there too
        // Whether a compositor runs on the screen (see-through windows blended); none: taken as running.
        std::function<bool()> composited = {};
        // When the running plasmashell started (kde::plasmaShellStarted); none: the files are taken as drawn.
        std::function<std::optional<std::chrono::system_clock::time_point>()> plasmaShellStarted = {};
    };
    PanelLookSource(RunLoop& loop, Log& log, Desktop desktop);
    ~PanelLookSource();
    PanelLookSource(const PanelLookSource&) = delete;
    PanelLookSource& operator=(const PanelLookSource&) = delete;

    // The look of the panel whose watcher runs in that program.
    ui::Appearance lookFor(const std::string& watcherProgram);

private:
    void followPlasma();
    void readPlasma();
    // The Plasma style the running plasmashell draws, and its look.
    std::pair<std::string, ui::Appearance> drawnPlasmaStyle() const;
    kde::SchemeFiles plasmaFiles() const;
    void followXfce();
    void followXfceBackdrop();
    void followShell();

    RunLoop& loop_;
    Log& log_;
    Desktop desktop_;
    std::string styleName_;  // the Plasma style drawn
    std::optional<ui::Appearance> plasmaStyle_;
    kde::SchemeFiles watched_;
    std::unique_ptr<ConfigFilesWatch> watch_;
    XfcePanelBackground xfcePanel_;
    std::string xfceSaid_;
    std::shared_ptr<void> xfceSettings_;
    // The desktop's backdrop, followed once the panel's own colour lets it show.
    XfceBackdrop xfceBackdrop_;
    std::string backdropSaid_;
    std::shared_ptr<void> xfceDesktop_;
    std::unique_ptr<ShellTopBar> shell_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::host::panel
