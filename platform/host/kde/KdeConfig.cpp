/*
 * Reads single values from KDE's layered configuration files and decides whether the colour scheme
 * and the Plasma style look light or dark. entryIn scans one file for a key within a group and
 * notes KDE's immutable flag, and configValue layers that lookup across the configuration folders.
 * The look functions turn a window background colour into light or dark by its luminance. They
 * fall back from kdeglobals to the named scheme's file, and from a style's own colors file to the
 * colour scheme. Nothing is kept between calls, so each call reads the files again.
 */
#include "platform/host/kde/KdeConfig.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace platform::host::kde {

namespace {

// KDE's own files are a few hundred lines: a longer one is read no further.
constexpr std::streamsize kMaxLineCount = 20000;

// One key as a file holds it: the text after '=' without its leading spaces, and whether the key
// or its group carried an "i" flag.
struct Entry {
    std::string value;
    bool immutable = false;
};

// A group or key name with KDE's flags ("[$i]", "[$e]") taken off.
std::string_view withoutFlags(std::string_view name, bool& immutable) {
    // Only the name before "[$" is kept, so "Name[$i]" gives "Name" with immutable set, and
    // "Name[$e]" gives "Name" with immutable left as it came in.
    const size_t flags = name.find("[$");
    if (flags == std::string_view::npos) return name;
    // The flag is only ever raised here, never cleared, so a key inside an immutable group stays
    // immutable whatever its own flags say.
    immutable = immutable || name.find('i', flags) != std::string_view::npos;
    return name.substr(0, flags);
}

// The entry in one file; nothing where the file or the key is missing.
std::optional<Entry> entryIn(const std::filesystem::path& file, std::string_view group, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    bool groupImmutable = false;
    // Reading stops at kMaxLineCount lines or at the end of the file; a file that cannot be opened
    // reads no lines and yields nothing.
    for (std::streamsize read = 0; read < kMaxLineCount && std::getline(in, line); ++read) {
        // Strips the carriage return of a CRLF line so that header and key comparisons still
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            const size_t close = line.find(']');
            // For "[General]", close is 8 and substr(1, 7) is "General"; a header without ']'
            // leaves the group. A later section with the same group name is searched again.
            inGroup = close != std::string::npos && std::string_view(line).substr(1, close - 1) == group;
            // The immutable flag of one group must not carry over to the next header.
            groupImmutable = false;
            // "[Group][$i]": the flags follow the group's own brackets.
            if (inGroup) withoutFlags(std::string_view(line).substr(close + 1), groupImmutable);
            continue;
        }
        if (!inGroup) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // A key starts with its group's immutability and may add its own flag.
        bool immutable = groupImmutable;
        std::string_view name = withoutFlags(std::string_view(line).substr(0, equals), immutable);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name != key) continue;
        const size_t start = line.find_first_not_of(' ', equals + 1);
        // The first matching key in the file wins, and later duplicates are never seen. A value
        // made only of spaces becomes an empty string.
        return Entry{start == std::string::npos ? std::string() : line.substr(start), immutable};
    }
    return std::nullopt;
}

// The error_code overload returns false instead of throwing when the path cannot be checked.
bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A window's background "r,g,b" as light or dark by its luminance; nothing
// for anything else.
std::optional<ui::Appearance> backgroundLook(const std::string& rgb) {
    std::array<int, 3> c{};
    // The first three integers must parse, so "255,255,255,128" still reads as white, while
    // "#ffffff" or a colour name gives nothing.
    if (std::sscanf(rgb.c_str(), "%d,%d,%d", &c[0], &c[1], &c[2]) != 3) return std::nullopt;
    // Worked example: "128,128,128" gives 128/255 ≈ 0.502, which is Light; "40,40,40" gives ≈
    // 0.157, which is Dark.
    const double luminance = (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255.0;
    return luminance < 0.5 ? ui::Appearance::Dark : ui::Appearance::Light;
}

// The look of a file of colours read alone (a scheme's, a Plasma style's): a
// colour it leaves out is KDE's default, the light window's.
ui::Appearance windowLookIn(const std::filesystem::path& colours) {
    const auto background = entryIn(colours, "Colors:Window", "BackgroundNormal");
    // A missing key and an unparsable colour both end as Light.
    return (background ? backgroundLook(background->value) : std::nullopt).value_or(ui::Appearance::Light);
}

}  // namespace

std::optional<std::string> configValue(const std::vector<std::filesystem::path>& folders, std::string_view file,
                                       std::string_view group, std::string_view key) {
    // From the folder of least weight up: each later word replaces the one
    // before, until one that is immutable.
    std::optional<std::string> value;
    // Folders come user-first, so walking them in reverse lets each higher-priority folder
    // overwrite the previous value. With [user, defaults], defaults holding a and the user holding
    // b, the result is b. If the defaults file marks the key "[$i]", the walk stops there and a
    // stays.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        auto entry = entryIn(*folder / file, group, key);
        if (!entry) continue;
        value = std::move(entry->value);
        if (entry->immutable) break;
    }
    return value;
}

ui::Appearance colorSchemeLook(const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders) {
    // Checked first, because kdeglobals already holds the colours of the scheme that was applied.
    if (const auto background = configValue(configFolders, "kdeglobals", "Colors:Window", "BackgroundNormal")) {
        if (const auto look = backgroundLook(*background)) return *look;
    }
    const auto scheme = configValue(configFolders, "kdeglobals", "General", "ColorScheme");
    // With no scheme named, there is no file to consult.
    if (!scheme || scheme->empty()) return ui::Appearance::Light;
    for (const auto& folder : dataFolders) {
        // Only the first data folder that holds the scheme's file is read; a copy there overrides
        // copies in later folders.
        if (const auto file = folder / "color-schemes" / (*scheme + ".colors"); isFile(file)) return windowLookIn(file);
    }
    return ui::Appearance::Light;
}

SchemeFiles colorSchemeFiles(const std::vector<std::filesystem::path>& configFolders,
                             const std::vector<std::filesystem::path>& dataFolders) {
    // kdeglobals is listed under every configuration folder, and each data folder's color-schemes
    // is added after them.
    SchemeFiles files{configFolders, {"kdeglobals"}};
    for (const auto& folder : dataFolders) files.folders.push_back(folder / "color-schemes");
    const auto scheme = configValue(configFolders, "kdeglobals", "General", "ColorScheme");
    // The scheme's file name is added only when one is named, mirroring what colorSchemeLook
    // reads.
    if (scheme && !scheme->empty()) files.names.push_back(*scheme + ".colors");
    return files;
}

std::string plasmaStyleName(const std::vector<std::filesystem::path>& configFolders,
                            const std::vector<std::filesystem::path>& dataFolders) {
    constexpr const char* kDefault = "default";
    const auto style = configValue(configFolders, "plasmarc", "Theme", "name");
    if (!style || style->empty()) return kDefault;
    // A style counts as installed when any of its folders holds either metadata file; otherwise
    // Plasma's fallback name "default" is returned.
    for (const auto& folder : plasmaStyleFolders(dataFolders, *style)) {
        for (const char* metadata : {"metadata.json", "metadata.desktop"}) {
            if (isFile(folder / metadata)) return *style;
        }
    }
    return kDefault;
}

std::vector<std::filesystem::path> plasmaStyleFolders(const std::vector<std::filesystem::path>& dataFolders,
                                                      std::string_view style) {
    std::vector<std::filesystem::path> folders;
    folders.reserve(dataFolders.size());
    // One folder per data folder, in the same order, so the user's copy of a style is found before
    // system copies.
    for (const auto& data : dataFolders) folders.push_back(data / "plasma/desktoptheme" / style);
    return folders;
}

ui::Appearance plasmaStyleLook(const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders) {
    // Resolves the style actually in use before asking for its look, so an uninstalled style name
    // falls back to "default".
    return plasmaStyleLook(plasmaStyleName(configFolders, dataFolders), configFolders, dataFolders);
}

ui::Appearance plasmaStyleLook(std::string_view style, const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders) {
    for (const auto& folder : plasmaStyleFolders(dataFolders, style)) {
        // The first colors file found decides the look; colours it leaves out count as the light
        // default.
        if (isFile(folder / "colors")) return windowLookIn(folder / "colors");
    }
    // A style without its own colours is drawn in the colour scheme's.
    return colorSchemeLook(configFolders, dataFolders);
}

}  // namespace platform::host::kde
