/*
 * Decides which panel hosts the item and whether that panel is light or dark. panelKindOf checks
 * the watcher's program name first, then searches the desktop's name without regard to case.
 * panelLookOf takes the facts gathered for that kind and picks a look, falling back to the
 * desktop's preference.
 */
#include "platform/host/panel/PanelLook.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/host/appearance/GtkThemeLook.h"

namespace platform::host::panel {

namespace {

// A case-insensitive substring search; the cast to unsigned char keeps tolower defined for bytes
// above 127.
bool contains(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

}  // namespace

PanelKind panelKindOf(std::string_view program, std::string_view currentDesktop) {
    if (program == "gnome-shell") return PanelKind::Shell;
    if (program == "plasmashell" || program.starts_with("kded")) return PanelKind::Plasma;
    if (program == "xfce4-panel" || program.starts_with("wrapper-")) return PanelKind::Xfce;
    // The order decides mixed names: "XFCE:GNOME" has no "KDE", matches "XFCE" first, and gives
    // Xfce.
    if (contains(currentDesktop, "KDE")) return PanelKind::Plasma;
    if (contains(currentDesktop, "XFCE")) return PanelKind::Xfce;
    if (contains(currentDesktop, "GNOME")) return PanelKind::Shell;
    return PanelKind::Other;
}

ui::Appearance panelLookOf(const PanelLookFacts& facts) {
    switch (facts.panel) {
        case PanelKind::Shell:
            // With no look read from the style sheets, the top bar counts as dark.
            return facts.shellTopBar.value_or(ui::Appearance::Dark);
        case PanelKind::Plasma:
            return facts.plasmaStyle;
        case PanelKind::Xfce: {
            const auto& colour = facts.xfcePanel.colour;
            if (facts.xfcePanel.kind == XfcePanelBackground::Kind::Colour) {
                // Without a compositor nothing see-through is blended with the windows behind, so
                // black is taken as what lies behind the panel's colour.
                if (!facts.composited) return lookOfBackground(graphics::Color::black().blended(colour.a, colour.withAlpha(1)));
                if (facts.xfceBackdrop.kind == XfceBackdrop::Kind::Colour) {
                    // With a compositor and a plain-coloured backdrop, that backdrop is what shows
                    // through the panel's colour.
                    return lookOfBackground(facts.xfceBackdrop.colour.blended(colour.a, colour.withAlpha(1)));
                }
                // A see-through colour over a picture skips this and falls to the theme below.
                if (!facts.xfcePanel.seeThrough()) return lookOfBackground(colour);
            }
            // The dark variant's reading is used only when the panel asks for it and it was read;
            // with no theme read at all, the desktop's preference decides.
            const auto theme = facts.xfcePanel.darkVariant && facts.gtkThemeDark ? facts.gtkThemeDark : facts.gtkTheme;
            return theme.value_or(facts.desktop);
        }
        case PanelKind::Other:
            break;
    }
    return facts.desktop;
}

}  // namespace platform::host::panel
