#include "platform/host/panel/ShellThemeFiles.h"

#include <gio/gio.h>

#include <cctype>
#include <memory>

#include "platform/foundation/Files.h"
#include "platform/host/panel/ShellStyleSheet.h"

namespace platform::host::panel {

namespace {

namespace fs = std::filesystem;

// A shell's style sheet is some hundred kilobytes; much more is no sheet.
constexpr std::size_t kMaxSheet = 4 * 1024 * 1024;
constexpr std::size_t kMaxModeFile = 64 * 1024;
// A mode's parents are one or two deep; more is a loop.
constexpr int kMaxModeDepth = 8;
constexpr const char* kThemeResourcePath = "/org/gnome/shell/theme/";
constexpr const char* kResourceScheme = "resource://";

// Lets a unique_ptr release the loaded resource on every return from readTopBar.
struct ResourceUnref {
    void operator()(GResource* resource) const { g_resource_unref(resource); }
};
using Resource = std::unique_ptr<GResource, ResourceUnref>;

// The first data folder is the user's, so the system's are the rest; with one folder or none there
// are none. Theme resources and default sheets come only from these.
std::vector<fs::path> systemFolders(const ShellFolders& folders) {
    if (folders.dataFolders.size() <= 1) return {};
    return {folders.dataFolders.begin() + 1, folders.dataFolders.end()};
}

bool isFile(const fs::path& path) {
    std::error_code error;
    // The error_code form makes a missing or unreadable path answer false instead of throwing.
    return fs::is_regular_file(path, error);
}

// The default sheet's name and the theme resource of a mode, as the mode's
// file and its parents' say: a mode says only what differs from its parent.
struct ModeSheets {
    std::string styleSheet = "gnome-shell.css";
    std::string themeResource = "gnome-shell-theme.gresource";
};

// Walks from the mode to its parents; the nearest file that names a key wins, and the flags keep
// parents from overriding it. The walk stops at "user", whose file is not read, at an empty or
// unreadable name, or at the depth limit. For "classic" naming "gnome-classic.css" with parent
// "user", the sheet changes and the resource keeps its default.
ModeSheets modeSheets(const std::string& mode, const ShellFolders& folders) {
    ModeSheets sheets;
    bool sheetSaid = false, resourceSaid = false;
    std::string name = mode;
    for (int depth = 0; depth < kMaxModeDepth && name != "user" && !name.empty(); ++depth) {
        std::optional<std::string> json;
        // Data folders are tried in their order, the user's first.
        for (const auto& data : folders.dataFolders) {
            if ((json = files::readRegularFile(data / "gnome-shell/modes" / (name + ".json"), kMaxModeFile))) break;
        }
        if (!json) break;
        if (const auto sheet = modeText(*json, "stylesheetName"); sheet && !sheetSaid) {
            sheets.styleSheet = *sheet;
            sheetSaid = true;
        }
        if (const auto resource = modeText(*json, "themeResourceName"); resource && !resourceSaid) {
            sheets.themeResource = *resource;
            resourceSaid = true;
        }
        name = modeText(*json, "parentMode").value_or("");
    }
    return sheets;
}

// A plain file name: nothing a mode's file names may climb out of its folder.
bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

class SheetFiles {
public:
    explicit SheetFiles(GResource* resource) : resource_(resource) {}

    std::optional<std::string> load(const std::string& address) const {
        if (address.starts_with(kResourceScheme)) {
            if (resource_ == nullptr) return std::nullopt;
            GBytes* bytes = g_resource_lookup_data(resource_, address.c_str() + std::char_traits<char>::length(kResourceScheme),
                                                   G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
            if (bytes == nullptr) return std::nullopt;
            gsize size = 0;
            const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
            // Copied before the bytes are released because the data belongs to them; a sheet over
            // the limit is not copied.
            std::string text = size > kMaxSheet ? std::string() : std::string(data, size);
            g_bytes_unref(bytes);
            if (size > kMaxSheet) return std::nullopt;
            return text;
        }
        if (!address.starts_with('/')) return std::nullopt;
        return files::readRegularFile(address, kMaxSheet);
    }

private:
    GResource* resource_;
};

// The first of the sheet's places that holds it: the theme resource, then
// the system data folders' theme folders.
std::optional<std::string> findDefaultSheet(const std::string& name, const SheetFiles& files,
                                            const ShellFolders& folders) {
    // The resource is checked by reading the sheet in full; a file in a system folder is only
    // checked to be a regular file.
    const std::string resource = std::string(kResourceScheme) + kThemeResourcePath + name;
    if (files.load(resource)) return resource;
    for (const auto& data : systemFolders(folders)) {
        if (const auto file = data / "gnome-shell/theme" / name; isFile(file)) return file.string();
    }
    return std::nullopt;
}

// The user theme's sheet: a theme folder's "gnome-shell/gnome-shell.css",
// else a sheet of the theme's name beside the shell's own.
std::optional<std::string> findUserSheet(const std::string& theme, const ShellFolders& folders) {
    // The theme name comes from settings and becomes a path component, so anything but a plain
    // name finds nothing.
    if (!plainName(theme)) return std::nullopt;
    for (const auto& themes : folders.themeFolders) {
        if (const auto file = themes / theme / "gnome-shell/gnome-shell.css"; isFile(file)) return file.string();
    }
    // Unlike default sheets, these are looked for in the user's data folder too.
    for (const auto& data : folders.dataFolders) {
        if (const auto file = data / "gnome-shell/theme" / (theme + ".css"); isFile(file)) return file.string();
    }
    return std::nullopt;
}

}  // namespace

// Finds the first quoted key followed by ':'; a key appearing elsewhere, such as a value, is
// passed over. A value that is not a string gives nothing. A backslash keeps the next character as
// it is, so "\"" gives a quote but "\n" gives 'n'; an unterminated string gives nothing. From
// {"parentMode": "user"} the key "parentMode" gives "user".
std::optional<std::string> modeText(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\"";
    for (std::size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1)) {
        std::size_t pos = at + quoted.size();
        while (pos < json.size() && std::isspace(static_cast<unsigned char>(json[pos]))) ++pos;
        if (pos >= json.size() || json[pos] != ':') continue;
        ++pos;
        while (pos < json.size() && std::isspace(static_cast<unsigned char>(json[pos]))) ++pos;
        if (pos >= json.size() || json[pos] != '"') return std::nullopt;
        std::string value;
        for (++pos; pos < json.size() && json[pos] != '"'; ++pos) {
            if (json[pos] == '\\' && pos + 1 < json.size()) ++pos;
            value.push_back(json[pos]);
        }
        if (pos >= json.size()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The resource comes from the first system folder whose file loads.
TopBarReading readTopBar(const ShellStyle& style, const ShellFolders& folders, const std::atomic<bool>& cancelled) {
    TopBarReading reading;
    const ModeSheets mode = modeSheets(style.mode, folders);
    Resource resource;
    if (plainName(mode.themeResource)) {
        for (const auto& data : systemFolders(folders)) {
            const auto file = data / "gnome-shell" / mode.themeResource;
            if (!isFile(file)) continue;
            resource.reset(g_resource_load(file.c_str(), nullptr));
            if (resource) break;
        }
    }
    if (cancelled) return {};
    const SheetFiles files(resource.get());
    std::optional<std::string> defaultSheet;
    // The high-contrast name replaces ".css": "gnome-shell.css" becomes
    // "gnome-shell-high-contrast.css"; where no such sheet is found the plain one is used.
    if (style.highContrast && mode.styleSheet.ends_with(".css")) {
        const std::string name = mode.styleSheet.substr(0, mode.styleSheet.size() - 4) + "-high-contrast.css";
        defaultSheet = findDefaultSheet(name, files, folders);
    }
    if (!defaultSheet) defaultSheet = findDefaultSheet(mode.styleSheet, files, folders);
    const auto load = [&files](const std::string& address) { return files.load(address); };
    std::vector<std::string> read;
    // A sheet giving no readable colour leaves the colour found so far, so a user sheet without
    // one keeps the default sheet's.
    const auto readSheet = [&](const std::string& address) {
        const auto text = files.load(address);
        if (!text || cancelled) return;
        read.push_back(address);
        if (auto colour = topBarBackground(*text, address, load)) reading.colour = colour;
    };
    if (defaultSheet) readSheet(*defaultSheet);
    // The user theme is laid over the default sheet, so its rules win.
    if (!style.userTheme.empty()) {
        if (const auto userSheet = findUserSheet(style.userTheme, folders)) readSheet(*userSheet);
    }
    if (cancelled) return {};
    // The sheets read are joined with ", " for the log.
    for (const auto& sheet : read) reading.sheets += (reading.sheets.empty() ? "" : ", ") + sheet;
    return reading;
}

}  // namespace platform::host::panel
