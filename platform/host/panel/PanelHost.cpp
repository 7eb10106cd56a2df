/*
 * Finds the program behind a process from /proc, and maps a watcher's program name to how its
 * panel shows an item's title and submenus. It also turns a setting's text into a chosen title
 * placement.
 */
#include "platform/host/panel/PanelHost.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <string>

namespace platform::host::panel {

namespace {

// The text after the last slash, or the whole path when there is none: "/usr/bin/tray" gives
// "tray".
std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string programOfProcess(pid_t pid) {
    if (pid <= 0) return {};
    const std::string folder = "/proc/" + std::to_string(pid);
    std::array<char, 4096> target{};
    // readlink writes no terminator and returns the byte count, so the string is built from
    // length; at most 4095 bytes are read.
    const ssize_t length = ::readlink((folder + "/exe").c_str(), target.data(), target.size() - 1);
    if (length > 0) return fileName(std::string(target.data(), static_cast<size_t>(length)));
    // Another user's process, or one gone: its first argument, if readable.
    std::ifstream commandLine(folder + "/cmdline", std::ios::binary);
    std::string first;
    // Arguments in cmdline are separated by NUL bytes, so this reads only the first; an unreadable
    // or empty file leaves first empty, and the result is empty.
    std::getline(commandLine, first, '\0');
    return fileName(first);
}

PanelTitle titleShownBy(std::string_view watcherProgram) {
    const bool drawsLabels = watcherProgram == "gnome-shell" ||
                             watcherProgram.ends_with("indicator-application-service");
    return drawsLabels ? PanelTitle::Label : PanelTitle::Picture;
}

bool submenusOpenInside(std::string_view watcherProgram) { return watcherProgram == "gnome-shell"; }

std::optional<PanelTitle> chosenPanelTitle(const char* setting) {
    // A null setting is read as empty, which matches neither word and gives nothing.
    const std::string_view chosen = setting != nullptr ? setting : "";
    if (chosen == "label") return PanelTitle::Label;
    if (chosen == "picture") return PanelTitle::Picture;
    return std::nullopt;
}

}  // namespace platform::host::panel
