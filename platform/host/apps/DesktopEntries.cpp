#include "platform/host/apps/DesktopEntries.h"

#include <sys/stat.h>

#include <bit>
#include <map>
#include <set>
#include <sstream>

#include "platform/foundation/Files.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxEntryBytes = 256u << 10;
constexpr int kMaxDepth = 4;
// Far more than a desktop installs (a few hundred entries); what lies beyond
// is left out rather than read at any cost.
constexpr std::size_t kMaxNamesLookedAt = 20000;
// An id with more dashes is looked up by its whole name only.
constexpr std::size_t kMaxDashesTried = 8;
constexpr std::string_view kSuffix = ".desktop";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The program of an "Exec" line: its first word (quotes removed), past an
// "env VAR=value" prefix, without its folder.
std::string executableOf(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && quoted && i + 1 < exec.size()) {
            word += exec[++i];
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    std::size_t first = 0;
    if (first < words.size() && fs::path(words[first]).filename() == "env") {
        ++first;
        while (first < words.size() && words[first].find('=') != std::string::npos) ++first;
    }
    return first < words.size() ? fs::path(words[first]).filename().string() : std::string();
}

// The entry of the file with that id, when the file is a readable desktop
// entry of an application.
std::optional<DesktopEntry> readEntry(const fs::path& file, std::string id) {
    const auto text = files::readRegularFile(file, kMaxEntryBytes);
    auto entry = text ? parseDesktopEntry(*text) : std::nullopt;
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
    explicit Walk(std::map<std::string, DesktopEntry>& found) : found_(found) {}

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
            if (found_.contains(id)) continue;  // an earlier folder's entry of that id wins
            if (auto entry = readEntry(it->path(), id)) found_.emplace(std::move(id), std::move(*entry));
        }
    }

private:
    std::map<std::string, DesktopEntry>& found_;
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

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inMainGroup = false;
    bool application = false;
    bool hidden = false;
    std::istringstream lines{std::string(text)};
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value(trimmed(line.substr(equals + 1)));
        if (key == "Type") application = value == "Application";
        else if (key == "Hidden") hidden = value == "true";
        else if (key == "Name") entry.name = value;
        else if (key == "Exec") entry.executable = executableOf(value);
        else if (key == "StartupWMClass") entry.windowClass = value;
        else if (key == "Icon") entry.icon = value;
    }
    if (!application || hidden || entry.name.empty()) return std::nullopt;
    return entry;
}

std::vector<DesktopEntry> findDesktopEntries(const std::vector<fs::path>& dataFolders) {
    std::map<std::string, DesktopEntry> found;
    Walk walk(found);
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
            if (auto entry = readEntry(folder / "applications" / candidate, std::string(id))) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace platform::host
