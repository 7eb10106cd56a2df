#include "platform/host/panel/PanelLookSource.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Changes.h"

namespace platform::host::panel {

PanelLookSource::PanelLookSource(RunLoop& loop, Desktop desktop) : loop_(loop), desktop_(std::move(desktop)) {}

PanelLookSource::~PanelLookSource() {
    if (watch_ != 0) loop_.unwatch(watch_);
    if (inotify_ >= 0) ::close(inotify_);
}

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
    plasmaStyle_ = plasmaPanelStyle(desktop_.configFolder);
    // KDE writes its files anew and moves them into place.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    if (inotify_add_watch(inotify_, desktop_.configFolder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
        ::close(inotify_);
        inotify_ = -1;
        return;
    }
    watch_ = loop_.watch(inotify_, POLLIN, [this](short) { plasmaFilesChanged(); });
}

void PanelLookSource::plasmaFilesChanged() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool ours = false;
    ssize_t length = 0;
    while ((length = ::read(inotify_, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const std::string_view name = event.len > 0 ? std::string_view(buffer.data() + at + sizeof event) : "";
            ours = ours || name == "plasmarc" || name == "kdeglobals";
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (!ours) return;
    const ui::Appearance style = plasmaPanelStyle(desktop_.configFolder);
    if (style == plasmaStyle_) return;
    plasmaStyle_ = style;
    ui::announceInterfaceChange();
}

}  // namespace platform::host::panel
