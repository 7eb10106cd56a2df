#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/kde/KdeConfig.h"
#include "platform/host/panel/PanelLook.h"

namespace platform {
class Log;
class RunLoop;
}

namespace platform::host {
class ConfigFilesWatch;
}

namespace platform::host::panel {

// Gathers the facts of the panel's look on the running desktop. Plasma's
// files (plasmarc and kdeglobals in the configuration folders, the drawn
// style's own files and the colour scheme's file in the data folders) are read once its panel is first
// asked for and again whenever one of them changes, also where it did not
// exist yet (the interface is then told of a change, so the icon is drawn
// anew); nothing is watched on the other desktops.
class PanelLookSource {
public:
    struct Desktop {
        std::vector<std::filesystem::path> configFolders;  // files::configurationFolders
        std::vector<std::filesystem::path> dataFolders;    // files::dataFolders
        std::string currentDesktop;          // XDG_CURRENT_DESKTOP
        std::function<std::optional<ui::Appearance>()> gtkTheme;
        std::function<ui::Appearance()> preference;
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
    kde::SchemeFiles plasmaFiles() const;

    RunLoop& loop_;
    Log& log_;
    Desktop desktop_;
    std::string styleName_;  // the Plasma style drawn
    std::optional<ui::Appearance> plasmaStyle_;
    kde::SchemeFiles watched_;
    std::unique_ptr<ConfigFilesWatch> watch_;
};

}  // namespace platform::host::panel
