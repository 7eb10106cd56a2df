#include "platform/host/panel/XfcePanelBackground.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/host/appearance/GtkThemeLook.h"

namespace platform::host::panel {

namespace {

constexpr const char* kPanelPrefix = "/panels/panel-";
constexpr double kStyleColour = 1;
constexpr double kStylePicture = 2;

const xfce::XfconfValue* find(const xfce::XfconfProperties& properties, const std::string& name) {
    const auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

std::optional<double> number(const xfce::XfconfProperties& properties, const std::string& name) {
    const auto* value = find(properties, name);
    if (value == nullptr || value->numbers.size() != 1) return std::nullopt;
    return value->numbers.front();
}

// The panels in the panel's own order ("/panels"), else as the channel lists them.
std::vector<int> panelNumbers(const xfce::XfconfProperties& properties) {
    std::vector<int> numbers;
    if (const auto* listed = find(properties, "/panels")) {
        for (const double n : listed->numbers) numbers.push_back(static_cast<int>(n));
    }
    if (!numbers.empty()) return numbers;
    for (const auto& [name, value] : properties) {
        if (!name.starts_with(kPanelPrefix)) continue;
        int n = 0;
        if (std::sscanf(name.c_str() + std::char_traits<char>::length(kPanelPrefix), "%d", &n) == 1 &&
            std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

// The panel holding a tray plugin (the item's host), else the first panel.
std::optional<int> trayPanel(const xfce::XfconfProperties& properties) {
    const auto panels = panelNumbers(properties);
    for (const int panel : panels) {
        const auto* plugins = find(properties, kPanelPrefix + std::to_string(panel) + "/plugin-ids");
        if (plugins == nullptr) continue;
        for (const double id : plugins->numbers) {
            const auto* kind = find(properties, "/plugins/plugin-" + std::to_string(static_cast<int>(id)));
            if (kind != nullptr && (kind->text == "systray" || kind->text == "statusnotifier")) return panel;
        }
    }
    if (panels.empty()) return std::nullopt;
    return panels.front();
}

// The panel's own colour: as red, green, blue, alpha from 0 to 1, or (as an
// older panel keeps it) from 0 to 65535.
std::optional<graphics::Color> panelColour(const xfce::XfconfProperties& properties, const std::string& panel) {
    const auto channels = [](const xfce::XfconfValue* value, double full) -> std::optional<graphics::Color> {
        if (value == nullptr || value->numbers.size() < 3) return std::nullopt;
        const auto& n = value->numbers;
        return graphics::Color{n[0] / full, n[1] / full, n[2] / full, n.size() > 3 ? n[3] / full : 1.0};
    };
    if (auto colour = channels(find(properties, panel + "/background-rgba"), 1.0)) return colour;
    return channels(find(properties, panel + "/background-color"), 65535.0);
}

}  // namespace

XfcePanelBackground xfcePanelBackgroundOf(const xfce::XfconfProperties& properties) {
    XfcePanelBackground background;
    background.darkVariant = number(properties, "/panels/dark-mode").value_or(0) != 0;
    const auto panel = trayPanel(properties);
    if (!panel) return background;
    background.panel = "panel-" + std::to_string(*panel);
    const std::string prefix = kPanelPrefix + std::to_string(*panel);
    const double style = number(properties, prefix + "/background-style").value_or(0);
    if (style == kStylePicture) {
        background.kind = XfcePanelBackground::Kind::Picture;
    } else if (const auto colour = panelColour(properties, prefix); style == kStyleColour && colour) {
        background.kind = XfcePanelBackground::Kind::Colour;
        background.colour = *colour;
    }
    return background;
}

std::string describe(const XfcePanelBackground& background) {
    const std::string panel = "The Xfce panel" + (background.panel.empty() ? "" : " (" + background.panel + ")");
    const std::string theme = background.darkVariant ? "the GTK theme's dark variant" : "the GTK theme";
    switch (background.kind) {
        case XfcePanelBackground::Kind::Colour:
            if (background.seeThrough()) {
                return panel + " is drawn in its own colour " + colourText(background.colour) + " at " +
                       std::to_string(static_cast<int>(std::lround(background.colour.a * 100))) +
                       "% opacity, over what the desktop draws behind it";
            }
            return panel + " is drawn in its own colour " + colourText(background.colour);
        case XfcePanelBackground::Kind::Picture:
            return panel + " is drawn with a picture, which is not read: its light or dark look is taken from " +
                   theme;
        case XfcePanelBackground::Kind::Theme:
            break;
    }
    return panel + " is drawn with " + theme;
}

}  // namespace platform::host::panel
