#include "platform/host/kde/KdeConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace platform::host::kde {

namespace {

// KDE's own files are a few hundred lines: a longer one is read no further.
constexpr std::streamsize kMaxLineCount = 20000;

struct Entry {
    std::string value;
    bool immutable = false;
};

// A group or key name with KDE's flags ("[$i]", "[$e]") taken off.
std::string_view withoutFlags(std::string_view name, bool& immutable) {
    const size_t flags = name.find("[$");
    if (flags == std::string_view::npos) return name;
    immutable = immutable || name.find('i', flags) != std::string_view::npos;
    return name.substr(0, flags);
}

// The entry in one file; nothing where the file or the key is missing.
std::optional<Entry> entryIn(const std::filesystem::path& file, std::string_view group, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    bool groupImmutable = false;
    for (std::streamsize read = 0; read < kMaxLineCount && std::getline(in, line); ++read) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            const size_t close = line.find(']');
            inGroup = close != std::string::npos && std::string_view(line).substr(1, close - 1) == group;
            groupImmutable = false;
            // "[Group][$i]": the flags follow the group's own brackets.
            if (inGroup) withoutFlags(std::string_view(line).substr(close + 1), groupImmutable);
            continue;
        }
        if (!inGroup) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        bool immutable = groupImmutable;
        std::string_view name = withoutFlags(std::string_view(line).substr(0, equals), immutable);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name != key) continue;
        const size_t start = line.find_first_not_of(' ', equals + 1);
        return Entry{start == std::string::npos ? std::string() : line.substr(start), immutable};
    }
    return std::nullopt;
}

bool contains(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// "r,g,b" as a relative luminance; nothing for anything else.
std::optional<double> luminanceOf(const std::string& rgb) {
    std::array<int, 3> c{};
    if (std::sscanf(rgb.c_str(), "%d,%d,%d", &c[0], &c[1], &c[2]) != 3) return std::nullopt;
    return (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255.0;
}

}  // namespace

std::optional<std::string> configValue(const std::vector<std::filesystem::path>& folders, std::string_view file,
                                       std::string_view group, std::string_view key) {
    // From the folder of least weight up: each later word replaces the one
    // before, until one that is immutable.
    std::optional<std::string> value;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        auto entry = entryIn(*folder / file, group, key);
        if (!entry) continue;
        value = std::move(entry->value);
        if (entry->immutable) break;
    }
    return value;
}

ui::Appearance colorSchemeLook(const std::vector<std::filesystem::path>& folders) {
    if (const auto background = configValue(folders, "kdeglobals", "Colors:Window", "BackgroundNormal")) {
        if (const auto luminance = luminanceOf(*background)) {
            return *luminance < 0.5 ? ui::Appearance::Dark : ui::Appearance::Light;
        }
    }
    const auto scheme = configValue(folders, "kdeglobals", "General", "ColorScheme");
    return scheme && contains(*scheme, "dark") ? ui::Appearance::Dark : ui::Appearance::Light;
}

ui::Appearance plasmaStyleLook(const std::vector<std::filesystem::path>& folders) {
    const auto style = configValue(folders, "plasmarc", "Theme", "name");
    // "breeze-dark" and "breeze-light" keep their look whatever the colours;
    // the default style ("default", or none stored) is drawn in the scheme's.
    if (style && contains(*style, "dark")) return ui::Appearance::Dark;
    if (style && contains(*style, "light")) return ui::Appearance::Light;
    return colorSchemeLook(folders);
}

}  // namespace platform::host::kde
