#include "platform/host/apps/DesktopEntries.h"

#include <gio/gdesktopappinfo.h>
#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <map>
#include <set>

#include "platform/foundation/Files.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxDesktopEntryBytes = 256u << 10;
constexpr int kMaxDepth = 4;
// Far more than a desktop installs (a few hundred entries); what lies beyond
// is left out rather than read at any cost.
constexpr std::size_t kMaxNamesLookedAt = 20000;
// An id with more dashes is looked up by its whole name only.
constexpr std::size_t kMaxDashesTried = 8;
constexpr std::string_view kSuffix = ".desktop";

// The program of an "Exec" line: its first word, past an "env VAR=value"
// prefix, without its folder. GIO has already split the line as a shell would.
std::string executableOf(const char* exec) {
    gchar** words = nullptr;
    if (exec == nullptr || !g_shell_parse_argv(exec, nullptr, &words, nullptr)) return {};
    gchar** word = words;
    if (*word != nullptr && fs::path(*word).filename() == "env") {
        ++word;
        while (*word != nullptr && std::strchr(*word, '=') != nullptr) ++word;
    }
    std::string executable = *word != nullptr ? fs::path(*word).filename().string() : std::string();
    g_strfreev(words);
    return executable;
}

bool contains(gchar** list, const std::string& name) {
    for (gchar** item = list; item != nullptr && *item != nullptr; ++item) {
        if (name == *item) return true;
    }
    return false;
}

// Whether menus list the application on those desktops, as GIO decides it
// for the desktops of the environment (g_app_info_should_show): the first
// desktop either list names decides, else the entry shows where it names
// no desktop to show in.
bool shownOn(GDesktopAppInfo* info, const std::vector<std::string>& desktops) {
    if (g_desktop_app_info_get_nodisplay(info)) return false;
    gchar** only = g_desktop_app_info_get_string_list(info, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr);
    gchar** never = g_desktop_app_info_get_string_list(info, G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN, nullptr);
    std::optional<bool> shown;
    for (const std::string& desktop : desktops) {
        if (contains(only, desktop)) shown = true;
        else if (contains(never, desktop)) shown = false;
        if (shown) break;
    }
    const bool result = shown.value_or(only == nullptr || *only == nullptr);
    g_strfreev(only);
    g_strfreev(never);
    return result;
}

// The entry of the file with that id, when the file is a readable desktop
// entry of an application.
std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id, const std::vector<std::string>& desktops) {
    const auto text = files::readRegularFile(file, kMaxDesktopEntryBytes);
    auto entry = text ? readDesktopEntry(*text, desktops) : std::nullopt;
    if (!entry) return std::nullopt;
    entry->id = std::move(id);
    entry->path = file.string();
    return entry;
}

// One walk of the applications folders. Folder links are followed, but each
// folder is entered once (by device and inode), so links to "." or to a
// parent cost one look; the depth and the number of names looked at are
// capped, so a folder of a hundred thousand files costs a bounded time.
class Walk {
public:
    Walk(std::map<std::string, DesktopEntry>& found, const std::vector<std::string>& desktops)
        : found_(found), desktops_(desktops) {}

    void collect(const fs::path& folder, const std::string& prefix, int depth) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !visited_.emplace(info.st_dev, info.st_ino).second) return;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (++looked_ > kMaxNamesLookedAt) return;
            const std::string name = it->path().filename().string();
            if (it->is_directory(error)) {
                if (depth < kMaxDepth) collect(it->path(), prefix + name + "-", depth + 1);
                continue;
            }
            if (!name.ends_with(kSuffix)) continue;
            std::string id = prefix + name.substr(0, name.size() - kSuffix.size());
            // An earlier folder's file of that id decides, usable or not.
            if (!ids_.insert(id).second) continue;
            if (auto entry = readEntry(it->path(), id, desktops_)) found_.emplace(std::move(id), std::move(*entry));
        }
    }

private:
    std::map<std::string, DesktopEntry>& found_;
    const std::vector<std::string>& desktops_;
    std::set<std::string> ids_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    std::size_t looked_ = 0;
};

// The files an id may name below an applications folder: each "-" may stand
// for a folder's end ("kde-konsole": kde-konsole.desktop or kde/konsole.desktop).
// Ids with more dashes than kMaxDashesTried are looked up by their whole name.
std::vector<std::string> candidatesFor(std::string_view id) {
    std::vector<std::size_t> dashes;
    for (std::size_t at = id.find('-'); at != std::string_view::npos; at = id.find('-', at + 1)) dashes.push_back(at);
    if (dashes.size() > kMaxDashesTried) dashes.clear();
    std::vector<std::string> out;
    for (unsigned mask = 0; mask < (1u << dashes.size()); ++mask) {
        if (std::popcount(mask) > kMaxDepth) continue;
        std::string path(id);
        for (std::size_t bit = 0; bit < dashes.size(); ++bit) {
            if (mask & (1u << bit)) path[dashes[bit]] = '/';
        }
        out.push_back(path.append(kSuffix));
    }
    return out;
}

}  // namespace

std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const std::vector<std::string>& desktops) {
    GKeyFile* file = g_key_file_new();
    GDesktopAppInfo* info = g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)
                                ? g_desktop_app_info_new_from_keyfile(file)
                                : nullptr;
    g_key_file_unref(file);
    if (info == nullptr) return std::nullopt;
    std::optional<DesktopEntry> entry;
    // GIO names an application without a name "Unnamed"; the pickers leave it out.
    if (!g_desktop_app_info_get_is_hidden(info) && g_desktop_app_info_has_key(info, G_KEY_FILE_DESKTOP_KEY_NAME)) {
        GAppInfo* app = G_APP_INFO(info);
        entry.emplace();
        entry->name = g_app_info_get_name(app);
        entry->executable = executableOf(g_app_info_get_commandline(app));
        if (const char* windowClass = g_desktop_app_info_get_startup_wm_class(info)) entry->windowClass = windowClass;
        if (GIcon* icon = g_app_info_get_icon(app)) {
            gchar* name = g_icon_to_string(icon);
            if (name != nullptr) entry->icon = name;
            g_free(name);
        }
        entry->shown = shownOn(info, desktops);
    }
    g_object_unref(info);
    return entry;
}

std::vector<DesktopEntry> findDesktopEntries(const std::vector<fs::path>& dataFolders,
                                             const std::vector<std::string>& desktops) {
    std::map<std::string, DesktopEntry> found;
    Walk walk(found, desktops);
    for (const fs::path& folder : dataFolders) {
        walk.collect(folder / "applications", "", 0);
    }
    std::vector<DesktopEntry> entries;
    entries.reserve(found.size());
    for (auto& [id, entry] : found) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace platform::host

namespace platform::host {

std::optional<DesktopEntry> findDesktopEntry(const std::vector<fs::path>& dataFolders, std::string_view id) {
    if (id.empty() || id.find('/') != std::string_view::npos || id.find('\0') != std::string_view::npos) return std::nullopt;
    const std::vector<std::string> candidates = candidatesFor(id);
    for (const fs::path& folder : dataFolders) {
        for (const std::string& candidate : candidates) {
            // The first file of the id decides, as in the walk.
            const fs::path file = folder / "applications" / candidate;
            std::error_code error;
            if (fs::exists(file, error)) return readEntry(file, std::string(id), {});
        }
    }
    return std::nullopt;
}

}  // namespace platform::host
