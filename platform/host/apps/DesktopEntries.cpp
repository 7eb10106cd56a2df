#include "platform/host/apps/DesktopEntries.h"

#include <map>
#include <sstream>

#include "platform/foundation/Files.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxEntryBytes = 256u << 10;
constexpr int kMaxDepth = 4;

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

void collect(const fs::path& folder, const std::string& prefix, int depth, std::map<std::string, DesktopEntry>& found) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(error)) {
            if (depth < kMaxDepth) collect(it->path(), prefix + name + "-", depth + 1, found);
            continue;
        }
        if (!name.ends_with(".desktop")) continue;
        std::string id = prefix + name.substr(0, name.size() - std::string_view(".desktop").size());
        if (found.contains(id)) continue;  // an earlier folder's entry of that id wins
        const auto text = files::readRegularFile(it->path(), kMaxEntryBytes);
        auto entry = text ? parseDesktopEntry(*text) : std::nullopt;
        if (!entry) continue;
        entry->id = id;
        entry->path = it->path().string();
        found.emplace(std::move(id), std::move(*entry));
    }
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
    for (const fs::path& folder : dataFolders) {
        collect(folder / "applications", "", 0, found);
    }
    std::vector<DesktopEntry> entries;
    entries.reserve(found.size());
    for (auto& [id, entry] : found) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace platform::host
