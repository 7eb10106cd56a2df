/*
 * Finds the file of a desktop event sound by walking sound themes. desktopSoundThemeSearch settles
 * the theme name and the "sounds" folders once. findThemeSound then builds the theme chain through
 * themeChain, which reads each theme's index.theme with readIndex so that the chain and its
 * indexes line up by position. It gathers the language subfolders and runs lookUp over every theme
 * for each ever shorter event name. Nothing is cached between calls: each lookup reads the index
 * files again.
 */
#include "platform/host/sound/SoundTheme.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "platform/foundation/DataFolders.h"

namespace platform::host {

namespace {

// Themes inheriting from each other beyond this are taken to be a loop.
constexpr std::size_t kMostThemes = 32;

// A name usable as a single path component: not empty, no slash, and not "." or "..". Joining it
// to a folder therefore stays one level below that folder. "a..b" still passes, which is why
// findThemeSound checks ".." itself.
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// Lowercases byte by byte with the current C locale. The cast to unsigned char is there because
// std::tolower on a negative char is undefined.
std::string lowercase(std::string_view text) {
    std::string lower;
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A theme's index: the folders of the stereo profile and the inherited themes.
struct ThemeIndex {
    // A theme without an index.theme is searched in "stereo" only. A loaded index replaces this
    // list, possibly with an empty one.
    std::vector<std::string> folders{"stereo"};
    std::vector<std::string> inherits;
};

// A missing group or key gives a null list, and so an empty vector. Entries that are not plain
// names are dropped.
std::vector<std::string> stringList(GKeyFile* file, const char* group, const char* key) {
    std::vector<std::string> list;
    gsize length = 0;
    gchar** items = g_key_file_get_string_list(file, group, key, &length, nullptr);
    for (gsize i = 0; items != nullptr && i < length; ++i) {
        if (isPlainName(items[i])) list.emplace_back(items[i]);
    }
    g_strfreev(items);
    return list;
}

// The first index.theme of the theme in the data folders, as the desktop reads it.
ThemeIndex readIndex(const std::string& theme, const SoundThemeSearch& search) {
    ThemeIndex index;
    // Data folders are tried in search order. The first one holding a loadable index wins, and
    // later ones are not read.
    for (const auto& folder : search.folders) {
        const std::filesystem::path path = folder / theme / "index.theme";
        GKeyFile* file = g_key_file_new();
        const bool loaded = g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
        if (loaded) {
            index.inherits = stringList(file, "Sound Theme", "Inherits");
            std::vector<std::string> stereo;
            for (const std::string& directory : stringList(file, "Sound Theme", "Directories")) {
                gchar* profile = g_key_file_get_string(file, directory.c_str(), "OutputProfile", nullptr);
                // A directory that names no OutputProfile counts as stereo.
                if (profile == nullptr || g_str_equal(profile, "stereo")) stereo.push_back(directory);
                g_free(profile);
            }
            index.folders = stereo;
        }
        // The key file is freed on every pass, loaded or not, before the loop may stop.
        g_key_file_free(file);
        if (loaded) break;
    }
    return index;
}

// The theme, the ones it inherits depth first, then the fallback theme; each once.
std::vector<std::string> themeChain(const SoundThemeSearch& search, std::vector<ThemeIndex>& indexes) {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    // The lambda takes itself as a parameter, since a lambda cannot name itself to recurse.
    const auto visit = [&](const auto& self, const std::string& theme) -> void {
        // Three checks stop a visit: the seen set breaks inheritance cycles, the cap bounds the
        // chain at 32 themes, and non-plain names from index files are skipped.
        if (!isPlainName(theme) || chain.size() >= kMostThemes || !seen.insert(theme).second) return;
        chain.push_back(theme);
        // The index is pushed in the same step as the chain entry, so indexes[i] always belongs to
        // chain[i].
        indexes.push_back(readIndex(theme, search));
        // The parents are copied because the recursive calls push into indexes, which may
        // reallocate and leave a reference into indexes.back() dangling.
        const std::vector<std::string> parents = indexes.back().inherits;
        for (const std::string& parent : parents) self(self, parent);
    };
    visit(visit, search.theme);
    // "freedesktop" comes last. If the theme is "freedesktop" or inherits it, the seen set skips
    // this visit.
    visit(visit, "freedesktop");
    return chain;
}

// The language's own subfolders: "de_AT", then "de" for LANG=de_AT.UTF-8.
std::vector<std::string> languageFolders() {
    std::vector<std::string> folders;
    // Entries come most specific first, so "de_AT" is searched before "de". The "C" entry names no
    // subfolder and is skipped.
    for (const char* const* language = g_get_language_names(); *language != nullptr; ++language) {
        if (isPlainName(*language) && !g_str_equal(*language, "C")) folders.emplace_back(*language);
    }
    return folders;
}

// Order from outermost to innermost: the theme's directories, the data folders, the language
// subfolders, then the plain folder, then the extensions. The first regular file wins, and
// ".disabled" is tried first, so a disabling marker shadows a real sound in the same place. For
// example, for "bell" in directory "stereo", with folder F and language "de", it tries
// F/theme/stereo/de/bell.disabled, .oga, .ogg, .wav, then F/theme/stereo/bell.disabled and so on.
std::optional<ThemeSound> lookUp(const std::string& theme, const ThemeIndex& index, const std::string& name,
                                 const SoundThemeSearch& search, const std::vector<std::string>& languages) {
    for (const std::string& directory : index.folders) {
        for (const auto& folder : search.folders) {
            const std::filesystem::path base = folder / theme / directory;
            std::vector<std::filesystem::path> places;
            for (const std::string& language : languages) places.push_back(base / language);
            places.push_back(base);
            for (const auto& place : places) {
                for (const char* extension : {".disabled", ".oga", ".ogg", ".wav"}) {
                    const std::filesystem::path file = place / (name + extension);
                    std::error_code error;
                    // The error_code overload does not throw: a missing or unreadable path simply
                    // counts as not found.
                    if (!std::filesystem::is_regular_file(file, error)) continue;
                    return ThemeSound{file, std::string_view(extension) == ".disabled"};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

SoundThemeSearch desktopSoundThemeSearch(const files::EnvironmentLookup& env,
                                         const std::optional<std::string>& xsettingsTheme) {
    SoundThemeSearch search;
    // The folders are filled in even when the X settings manager names the theme.
    for (const auto& folder : files::dataFolders(env)) search.folders.push_back(folder / "sounds");
    // A name from the X settings manager that is not a plain name falls through to GSettings.
    if (xsettingsTheme && isPlainName(*xsettingsTheme)) {
        search.theme = *xsettingsTheme;
        return search;
    }
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // Looking the schema up first: opening settings without one ends the process.
    GSettingsSchema* schema =
        source != nullptr ? g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE) : nullptr;
    // The key is checked before it is read. A schema without it leaves the default "freedesktop".
    if (schema != nullptr && g_settings_schema_has_key(schema, "theme-name")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar* theme = g_settings_get_string(settings, "theme-name");
        // A setting that is not a plain name also leaves the default.
        if (theme != nullptr && isPlainName(theme)) search.theme = theme;
        g_free(theme);
        g_object_unref(settings);
    }
    if (schema != nullptr) g_settings_schema_unref(schema);
    return search;
}

std::optional<ThemeSound> findThemeSound(std::string_view name, const SoundThemeSearch& search) {
    std::string wanted = lowercase(name);
    // The extra ".." check rejects names such as "a..b" that isPlainName lets through.
    if (!isPlainName(wanted) || wanted.find("..") != std::string::npos) return std::nullopt;
    std::vector<ThemeIndex> indexes;
    const std::vector<std::string> chain = themeChain(search, indexes);
    const std::vector<std::string> languages = languageFolders();
    // Each name length is tried in every theme before the name is shortened. An exact match in the
    // fallback theme therefore beats a shorter name in the user's theme: "dialog-warning" found in
    // "freedesktop" wins over "dialog" in the chosen theme.
    while (!wanted.empty()) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (auto found = lookUp(chain[i], indexes[i], wanted, search, languages)) return found;
        }
        const auto dash = wanted.rfind('-');
        // Drops the last dash segment: "a-b-c" becomes "a-b", then "a". A name without a dash
        // becomes empty, which ends the loop.
        wanted = dash == std::string::npos ? std::string() : wanted.substr(0, dash);
    }
    return std::nullopt;
}

}  // namespace platform::host
