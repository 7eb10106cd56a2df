#include "platform/host/panel/XfceBackdrop.h"

#include "platform/host/appearance/GtkThemeLook.h"

namespace platform::host::panel {

namespace {

constexpr const char* kBackdrops = "/backdrop/screen0/monitor";
constexpr const char* kFirstWorkspace = "/workspace0/";
constexpr double kNoPicture = 0;  // image-style
constexpr double kSolid = 0;      // color-style; 1 and 2 are gradients
constexpr double kTransparent = 3;

std::optional<graphics::Color> rgba(const xfce::XfconfValue* value) {
    if (value == nullptr || value->numbers.size() < 3) return std::nullopt;
    const auto& n = value->numbers;
    return graphics::Color{n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0};
}

}  // namespace

XfceBackdrop xfceBackdropOf(const xfce::XfconfProperties& settings) {
    // The properties are sorted: the first monitor's come first.
    std::string prefix;
    for (const auto& [name, value] : settings) {
        if (!name.starts_with(kBackdrops)) continue;
        const std::size_t workspace = name.find(kFirstWorkspace);
        if (workspace == std::string::npos) continue;
        prefix = name.substr(0, workspace + std::char_traits<char>::length(kFirstWorkspace));
        break;
    }
    if (prefix.empty()) return {};
    const auto find = [&settings, &prefix](const char* key) -> const xfce::XfconfValue* {
        const auto it = settings.find(prefix + key);
        return it == settings.end() ? nullptr : &it->second;
    };
    const auto number = [&find](const char* key, double otherwise) {
        const auto* value = find(key);
        return value != nullptr && value->numbers.size() == 1 ? value->numbers.front() : otherwise;
    };
    // xfdesktop draws a picture unless told otherwise.
    if (number("image-style", 1) != kNoPicture) return {XfceBackdrop::Kind::Picture, {}};
    const double style = number("color-style", kSolid);
    if (style == kTransparent) return {};
    const auto first = rgba(find("rgba1"));
    if (!first) return {};
    const auto second = rgba(find("rgba2"));
    const bool gradient = style != kSolid && second;
    return {XfceBackdrop::Kind::Colour, gradient ? first->blended(0.5, *second) : *first};
}

std::string describe(const XfceBackdrop& backdrop) {
    switch (backdrop.kind) {
        case XfceBackdrop::Kind::Colour:
            return "The Xfce desktop's backdrop is the colour " + colourText(backdrop.colour);
        case XfceBackdrop::Kind::Picture:
            return "The Xfce desktop's backdrop is a picture, which is not read: the see-through panel's light or dark "
                   "look is taken from the GTK theme";
        case XfceBackdrop::Kind::Unknown:
            break;
    }
    return "The Xfce desktop keeps no backdrop settings: the see-through panel's light or dark look is taken from "
           "the GTK theme";
}

}  // namespace platform::host::panel
