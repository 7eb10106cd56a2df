#include "platform/host/panel/PanelLookSource.h"

#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/ui/Changes.h"

namespace platform::host::panel {

PanelLookSource::PanelLookSource(RunLoop& loop, Log& log, Desktop desktop)
    : loop_(loop), log_(log), desktop_(std::move(desktop)) {}

PanelLookSource::~PanelLookSource() = default;

ui::Appearance PanelLookSource::lookFor(const std::string& watcherProgram) {
    PanelLookFacts facts;
    facts.panel = panelKindOf(watcherProgram, desktop_.currentDesktop);
    facts.gtkTheme = desktop_.gtkTheme ? desktop_.gtkTheme() : std::nullopt;
    facts.desktop = desktop_.preference ? desktop_.preference() : ui::Appearance::Light;
    // Plasma's files are read only where they matter.
    if (facts.panel == PanelKind::Plasma) {
        followPlasma();
        facts.plasmaStyle = *plasmaStyle_;
    }
    return panelLookOf(facts);
}

void PanelLookSource::followPlasma() {
    if (plasmaStyle_) return;
    styleName_ = kde::plasmaStyleName(desktop_.configFolders, desktop_.dataFolders);
    // Watched before the first read: nothing written in between goes unseen.
    watch_ = ConfigFilesWatch::start(loop_, log_, plasmaFolders(),
                                     {"plasmarc", "kdeglobals", "colors", "metadata.json", "metadata.desktop"},
                                     [this] { readPlasma(); });
    plasmaStyle_ = kde::plasmaStyleLook(desktop_.configFolders, desktop_.dataFolders);
}

void PanelLookSource::readPlasma() {
    // Another style drawn: its own files are watched from now on.
    if (auto name = kde::plasmaStyleName(desktop_.configFolders, desktop_.dataFolders); name != styleName_) {
        styleName_ = std::move(name);
        watch_->setFolders(plasmaFolders());
    }
    const ui::Appearance style = kde::plasmaStyleLook(desktop_.configFolders, desktop_.dataFolders);
    if (style == plasmaStyle_) return;
    plasmaStyle_ = style;
    ui::announceInterfaceChange();
}

std::vector<std::filesystem::path> PanelLookSource::plasmaFolders() const {
    std::vector<std::filesystem::path> folders = desktop_.configFolders;
    for (auto& folder : kde::plasmaStyleFolders(desktop_.dataFolders, styleName_)) folders.push_back(std::move(folder));
    return folders;
}

}  // namespace platform::host::panel
