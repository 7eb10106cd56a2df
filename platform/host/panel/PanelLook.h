#pragma once

#include <optional>
#include <string_view>

#include "platform/host/panel/XfceBackdrop.h"
#include "platform/host/panel/XfcePanelBackground.h"
#include "platform/ui/Appearance.h"

namespace platform::host::panel {

// The panels whose look is known: the shell's top bar, Plasma's panel,
// Xfce's panel, and any other.
enum class PanelKind { Shell, Plasma, Xfce, Other };

// The panel hosting the item: the program its watcher runs in tells, else
// (a bridge's watcher, say) the desktop's name (XDG_CURRENT_DESKTOP).
PanelKind panelKindOf(std::string_view watcherProgram, std::string_view currentDesktop);

// What decides whether the panel the item sits on is light or dark.
struct PanelLookFacts {
    PanelKind panel = PanelKind::Other;
    std::optional<ui::Appearance> shellTopBar;  // the shell's top bar, as its style sheets colour it
    ui::Appearance plasmaStyle = ui::Appearance::Light;  // Plasma's panel, as its files say
    std::optional<ui::Appearance> gtkTheme;     // how the GTK theme draws Xfce's panel window, as read
    std::optional<ui::Appearance> gtkThemeDark; // the same for its dark variant, where it was read
    XfcePanelBackground xfcePanel;              // Xfce's panel, as its settings say
    XfceBackdrop xfceBackdrop;                  // what Xfce's desktop draws behind it
    bool composited = true;                     // whether a compositor blends see-through windows
    ui::Appearance desktop = ui::Appearance::Light;      // the desktop's light or dark preference
};

// The panel's look, which the status icon's ink must read on; not the
// application's style. The shell's top bar is as its style sheets colour it,
// else dark (its stock look, in both of its styles); Plasma's panel follows the Plasma style; Xfce's panel is drawn in a colour
// of its own where its settings give one, else with the GTK theme (in its
// dark variant where the panel's dark mode asks for it; a picture behind it is
// not read, the theme is taken); any other panel follows the desktop's
// preference.
ui::Appearance panelLookOf(const PanelLookFacts& facts);

}  // namespace platform::host::panel
