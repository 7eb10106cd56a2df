#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/panel/PanelLook.h"

namespace platform {
class RunLoop;
}

namespace platform::host {
class ConfigFilesWatch;
}

namespace platform::host::panel {

// Gathers the facts of the panel's look on the running desktop. Plasma's
// files are read once its panel is first asked for and again whenever one of
// them changes in any configuration folder, also where it did not exist yet
// (the interface is then told of a change, so the icon is drawn anew);
// nothing is watched on the other desktops.
class PanelLookSource {
public:
    struct Desktop {
        std::vector<std::filesystem::path> configFolders;  // files::configurationFolders
        std::string currentDesktop;          // XDG_CURRENT_DESKTOP
        std::function<std::optional<ui::Appearance>()> gtkTheme;
        std::function<ui::Appearance()> preference;
    };
    PanelLookSource(RunLoop& loop, Desktop desktop);
    ~PanelLookSource();
    PanelLookSource(const PanelLookSource&) = delete;
    PanelLookSource& operator=(const PanelLookSource&) = delete;

    // The look of the panel whose watcher runs in that program.
    ui::Appearance lookFor(const std::string& watcherProgram);

private:
    void followPlasma();

    RunLoop& loop_;
    Desktop desktop_;
    std::optional<ui::Appearance> plasmaStyle_;
    std::unique_ptr<ConfigFilesWatch> watch_;
};

}  // namespace platform::host::panel
