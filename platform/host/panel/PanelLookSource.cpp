/*
 * Gathers the facts panelLookOf needs, reading each source only for the kind of panel found. Each
 * source starts being followed the first time lookFor meets its panel, and stays followed.
 * Callbacks update cached values and call ui::announceInterfaceChange only when a value changes,
 * which leads the caller to ask lookFor again. The shared alive_ flag lets a callback that
 * outlives the object do nothing.
 */
#include "platform/host/panel/PanelLookSource.h"

#include "platform/foundation/Log.h"
#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/host/kde/PlasmaShellStart.h"
#include "platform/host/xfce/XfconfChannel.h"
#include "platform/ui/Changes.h"

namespace platform::host::panel {

PanelLookSource::PanelLookSource(RunLoop& loop, Log& log, Desktop desktop)
    : loop_(loop), log_(log), desktop_(std::move(desktop)) {}

// A bus callback holds its own copy of this flag and checks it before touching the object.
PanelLookSource::~PanelLookSource() { *alive_ = false; }

ui::Appearance PanelLookSource::lookFor(const std::string& watcherProgram) {
    PanelLookFacts facts;
    facts.panel = panelKindOf(watcherProgram, desktop_.currentDesktop);
    // With no preference function, the desktop counts as light.
    facts.desktop = desktop_.preference ? desktop_.preference() : ui::Appearance::Light;
    // Plasma's files, Xfce's settings and the shell's style are read only where they matter.
    if (facts.panel == PanelKind::Shell) {
        followShell();
        facts.shellTopBar = shell_->look();
    }
    if (facts.panel == PanelKind::Plasma) {
        followPlasma();
        // followPlasma fills plasmaStyle_ before it returns, so it holds a value here.
        facts.plasmaStyle = *plasmaStyle_;
    }
    if (facts.panel == PanelKind::Xfce) {
        followXfce();
        // These keep their defaults until the channel's callback first runs, or for good when
        // there is no bus.
        facts.xfcePanel = xfcePanel_;
        facts.xfceBackdrop = xfceBackdrop_;
        // With no way to ask, the desktop is taken as composited.
        facts.composited = !desktop_.composited || desktop_.composited();
        if (desktop_.gtkTheme) {
            facts.gtkTheme = desktop_.gtkTheme(false);
            if (xfcePanel_.darkVariant) facts.gtkThemeDark = desktop_.gtkTheme(true);
        }
    }
    return panelLookOf(facts);
}

void PanelLookSource::followXfce() {
    // Starts at most once, and never without a bus.
    if (xfceSettings_ || desktop_.bus == nullptr) return;
    xfceSettings_ = xfce::followXfconfChannel(*desktop_.bus, "xfce4-panel", [this](const xfce::XfconfProperties& settings) {
        const XfcePanelBackground background = xfcePanelBackgroundOf(settings);
        // Logged only when the description differs from the last one logged, so repeated identical
        // settings write nothing.
        if (std::string said = describe(background); said != xfceSaid_) {
            log_.write(said);
            xfceSaid_ = std::move(said);
        }
        // Once the panel lets the desktop show through, the backdrop is followed from then on.
        if (background.showsBehind()) followXfceBackdrop();
        if (background == xfcePanel_) return;
        xfcePanel_ = background;
        ui::announceInterfaceChange();
    });
}

// Followed from the first time the panel's own colour lets the desktop show
// through: until then a wallpaper changing every few minutes wakes nothing.
void PanelLookSource::followXfceBackdrop() {
    if (xfceDesktop_) return;
    xfceDesktop_ = xfce::followXfconfChannel(*desktop_.bus, "xfce4-desktop", [this](const xfce::XfconfProperties& settings) {
        const XfceBackdrop backdrop = xfceBackdropOf(settings);
        if (std::string said = describe(backdrop); said != backdropSaid_) {
            log_.write(said);
            backdropSaid_ = std::move(said);
        }
        if (backdrop == xfceBackdrop_) return;
        xfceBackdrop_ = backdrop;
        ui::announceInterfaceChange();
    });
}

void PanelLookSource::followShell() {
    if (shell_) return;
    shell_ = std::make_unique<ShellTopBar>(loop_, log_, desktop_.bus, ShellFolders{desktop_.dataFolders, desktop_.themeFolders},
                                           [] { ui::announceInterfaceChange(); });
}

void PanelLookSource::followPlasma() {
    if (plasmaStyle_) return;
    // styleName_ is set first because plasmaFiles uses it to choose the style's folders.
    styleName_ = drawnPlasmaStyle().first;
    // Watched before the first read: nothing written in between goes unseen.
    watched_ = plasmaFiles();
    watch_ = ConfigFilesWatch::start(loop_, log_, watched_.folders, watched_.names, [this] { readPlasma(); });
    // A plasmashell started again reads the defaults it left waiting.
    if (desktop_.bus != nullptr && desktop_.plasmaShellStarted) {
        desktop_.bus->watchNameOwner(dbus::BusKind::Session, "org.kde.plasmashell",
                                     [this, alive = alive_](sd_bus_message*) {
                                         // Skipped once the object is gone.
                                         if (*alive) readPlasma();
                                     });
    }
    plasmaStyle_ = drawnPlasmaStyle().second;
}

void PanelLookSource::readPlasma() {
    // Another style or colour scheme: its own files are watched from now on.
    const auto [name, style] = drawnPlasmaStyle();
    styleName_ = name;
    // The watch is told of new files only when the set differs, for example after the style name
    // changes.
    if (auto files = plasmaFiles(); files != watched_) {
        watched_ = std::move(files);
        watch_->setFiles(watched_.folders, watched_.names);
    }
    // On the first call from the watch, plasmaStyle_ already holds the value read in followPlasma,
    // so only a real change is announced.
    if (style == plasmaStyle_) return;
    plasmaStyle_ = style;
    ui::announceInterfaceChange();
}

std::pair<std::string, ui::Appearance> PanelLookSource::drawnPlasmaStyle() const {
    // Without a way to ask when plasmashell started, no start time is passed on.
    const auto started = desktop_.plasmaShellStarted ? desktop_.plasmaShellStarted() : std::nullopt;
    std::string name = kde::plasmaStyleName(kde::foldersPlasmaShellRead(desktop_.configFolders, started),
                                            desktop_.dataFolders);
    const ui::Appearance look = kde::plasmaStyleLook(name, desktop_.configFolders, desktop_.dataFolders);
    return {std::move(name), look};
}

// plasmarc and the colour scheme's files, and the drawn style's own.
kde::SchemeFiles PanelLookSource::plasmaFiles() const {
    kde::SchemeFiles files = kde::colorSchemeFiles(desktop_.configFolders, desktop_.dataFolders);
    for (auto& folder : kde::plasmaStyleFolders(desktop_.dataFolders, styleName_)) files.folders.push_back(std::move(folder));
    // These four file names are watched in every folder listed.
    for (const char* name : {"plasmarc", "colors", "metadata.json", "metadata.desktop"}) files.names.emplace_back(name);
    return files;
}

}  // namespace platform::host::panel
