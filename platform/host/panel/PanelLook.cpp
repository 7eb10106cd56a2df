#include "platform/host/panel/PanelLook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace platform::host::panel {

namespace {

bool contains(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// One value of an INI-like file of KDE's; nothing where it is missing.
// KDE marks groups and keys with flags in brackets ("[$i]"): those are left off.
std::optional<std::string> configValue(const std::filesystem::path& file, std::string_view group, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            inGroup = line.starts_with("[" + std::string(group) + "]");
            continue;
        }
        if (!inGroup) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string name = line.substr(0, equals);
        if (const size_t flags = name.find("[$"); flags != std::string::npos) name.resize(flags);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name == key) {
            const size_t start = line.find_first_not_of(' ', equals + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return std::nullopt;
}

// "r,g,b" as a relative luminance; nothing for anything else.
std::optional<double> luminanceOf(const std::string& rgb) {
    std::array<int, 3> c{};
    if (std::sscanf(rgb.c_str(), "%d,%d,%d", &c[0], &c[1], &c[2]) != 3) return std::nullopt;
    return (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255.0;
}

}  // namespace

PanelKind panelKindOf(std::string_view program, std::string_view currentDesktop) {
    if (program == "gnome-shell") return PanelKind::Shell;
    if (program == "plasmashell" || program.starts_with("kded")) return PanelKind::Plasma;
    if (program == "xfce4-panel" || program.starts_with("wrapper-")) return PanelKind::Xfce;
    if (contains(currentDesktop, "KDE")) return PanelKind::Plasma;
    if (contains(currentDesktop, "XFCE")) return PanelKind::Xfce;
    if (contains(currentDesktop, "GNOME")) return PanelKind::Shell;
    return PanelKind::Other;
}

ui::Appearance panelLookOf(const PanelLookFacts& facts) {
    switch (facts.panel) {
        case PanelKind::Shell:
            return ui::Appearance::Dark;
        case PanelKind::Plasma:
            return facts.plasmaStyle;
        case PanelKind::Xfce:
            return facts.gtkTheme.value_or(facts.desktop);
        case PanelKind::Other:
            break;
    }
    return facts.desktop;
}

ui::Appearance plasmaPanelStyle(const std::filesystem::path& configFolder) {
    const auto style = configValue(configFolder / "plasmarc", "Theme", "name");
    // "breeze-dark" and "breeze-light" keep their look whatever the colours;
    // the default style ("default", or none stored) is drawn in the scheme's.
    if (style && contains(*style, "dark")) return ui::Appearance::Dark;
    if (style && contains(*style, "light")) return ui::Appearance::Light;
    const std::filesystem::path globals = configFolder / "kdeglobals";
    if (const auto background = configValue(globals, "Colors:Window", "BackgroundNormal")) {
        if (const auto luminance = luminanceOf(*background)) {
            return *luminance < 0.5 ? ui::Appearance::Dark : ui::Appearance::Light;
        }
    }
    const auto scheme = configValue(globals, "General", "ColorScheme");
    return scheme && contains(*scheme, "dark") ? ui::Appearance::Dark : ui::Appearance::Light;
}

}  // namespace platform::host::panel
