#include "platform/host/panel/PanelLookSource.h"

#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/ui/Changes.h"

namespace platform::host::panel {

PanelLookSource::PanelLookSource(RunLoop& loop, Desktop desktop) : loop_(loop), desktop_(std::move(desktop)) {}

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
    // Watched before the first read: nothing written in between goes unseen.
    watch_ = ConfigFilesWatch::start(loop_, desktop_.configFolders, {"plasmarc", "kdeglobals"}, [this] {
        const ui::Appearance style = kde::plasmaStyleLook(desktop_.configFolders);
        if (style == plasmaStyle_) return;
        plasmaStyle_ = style;
        ui::announceInterfaceChange();
    });
    plasmaStyle_ = kde::plasmaStyleLook(desktop_.configFolders);
}

}  // namespace platform::host::panel
