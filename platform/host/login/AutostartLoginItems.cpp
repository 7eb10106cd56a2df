/*
 * Registers a helper to start at login by writing a desktop entry into the autostart folder, and
 * recognises that entry again. Writing quotes the helper's path into an Exec line with
 * execLineArgument, and reading reverses both escaping layers with execLineProgram. isRegistered
 * compares the recovered program with the helper, so an entry from another installation does not
 * count. Failures in setRegistered are logged and returned as false.
 */
#include "platform/host/login/AutostartLoginItems.h"

#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform::host {

namespace {

// Caps how much of the entry file is read; a real entry is a few hundred bytes.
constexpr std::size_t kMaxAutostartEntryBytes = 64 * 1024;

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Spaces and tabs are trimmed from both ends, and a trailing carriage return as well, so CRLF
// files parse too.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The value of key in the [Desktop Entry] group, if any.
std::string_view entryValue(std::string_view text, std::string_view key) {
    // Only keys inside the [Desktop Entry] group count; the same key in an action group is
    // ignored.
    bool inMainGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inMainGroup && equals != std::string_view::npos && trimmed(line.substr(0, equals)) == key) {
            return trimmed(line.substr(equals + 1));
        }
    }
    // A missing key gives an empty view, which compares unequal to "true" and unescapes to an
    // empty program.
    return {};
}

}  // namespace

std::string execLineProgram(std::string_view exec) {
    // The entry's string escapes first, then the Exec line's own quoting.
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (exec[i] != '\\' || i + 1 == exec.size()) {
            unescaped += exec[i];
            continue;
        }
        switch (exec[++i]) {
            case 's': unescaped += ' '; break;
            case 'n': unescaped += '\n'; break;
            case 't': unescaped += '\t'; break;
            case 'r': unescaped += '\r'; break;
            // Any other escaped character stands for itself, so a doubled backslash becomes one.
            default: unescaped += exec[i];
        }
    }
    std::string program;
    const bool quoted = !unescaped.empty() && unescaped.front() == '"';
    // Worked example: "\"/opt/my app/helper\" --flag" gives "/opt/my app/helper", while an
    // unquoted value stops at its first space or tab.
    for (std::size_t i = quoted ? 1 : 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted && c == '"') break;
        if (!quoted && (c == ' ' || c == '\t')) break;
        // Inside quotes, a backslash keeps the next character literally, which undoes the escaping
        // of '"', '`', '$' and '\\'.
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            program += unescaped[++i];
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            program += unescaped[++i];
        } else {
            program += c;
        }
    }
    return program;
}

namespace {

// A value of the string type: backslashes and control characters escaped.
std::string entryString(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string execLineArgument(const std::string& argument) {
    std::string quoted;
    // An empty argument is quoted too, so it still counts as an argument.
    if (argument.find_first_of(kReserved) != std::string::npos || argument.empty()) {
        quoted += '"';
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    std::string percents;
    // Every '%' is doubled so that no part of the path reads as a field code.
    for (char c : quoted) {
        if (c == '%') percents += '%';
        percents += c;
    }
    // The string escaping is applied last. Worked example: a\b is quoted to "a\\b", and this step
    // writes "a\\\\b"; execLineProgram reverses it in two steps back to a\b.
    return entryString(percents);
}

std::string autostartEntryText(const std::filesystem::path& helper) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Korvane\n"
           "Comment=Starts Korvane when you log in\n"
           // Once the helper is gone (the package removed), the desktop skips
           // the entry instead of failing to start it at every login.
           "TryExec=" + entryString(helper.string()) + "\n"
           "Exec=" + execLineArgument(helper.string()) + "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

AutostartLoginItems::AutostartLoginItems(std::filesystem::path autostartFolder, Log& log)
    : folder_(std::move(autostartFolder)), log_(log) {}

bool AutostartLoginItems::isRegistered(const std::filesystem::path& helper) const {
    // With no folder there is no entry, so nothing counts as registered.
    if (folder_.empty()) return false;
    const auto text = files::readFile(entryPath(), kMaxAutostartEntryBytes);
    // An entry left by another installation starts that one's helper, not ours.
    return text && entryValue(*text, "Hidden") != "true" &&
           std::filesystem::path(execLineProgram(entryValue(*text, "Exec"))).lexically_normal() ==
               helper.lexically_normal();
}

bool AutostartLoginItems::setRegistered(const std::filesystem::path& helper, bool registered) {
    if (folder_.empty()) {
        log_.write("No configuration folder for this user: Korvane cannot be started at login");
        return false;
    }
    if (!registered) {
        // An entry that is already absent counts as a success.
        if (!files::exists(entryPath()) || files::remove(entryPath())) return true;
        log_.write("Could not remove the login item " + entryPath().string());
        return false;
    }
    std::string error;
    // The folder may not exist yet for a new account; the atomic write keeps a half-written entry
    // from being seen.
    if (!files::createDirectories(folder_) || !files::writeFileAtomically(entryPath(), autostartEntryText(helper), &error)) {
        log_.write("Could not write the login item " + entryPath().string() + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

}  // namespace platform::host
