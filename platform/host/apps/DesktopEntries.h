#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// An application's desktop entry (a ".desktop" file of an applications
// folder), as far as the workspace needs it.
struct DesktopEntry {
    std::string id;          // "org.example.Editor" for org/example/Editor.desktop or org.example.Editor.desktop
    std::string path;        // the file
    std::string name;        // "Name"
    std::string executable;  // the program "Exec" starts, without its folder
    std::string windowClass; // "StartupWMClass", empty when not given
    std::string icon;        // "Icon": a theme's icon name or a file

    bool operator==(const DesktopEntry&) const = default;
};

// The entry the text describes; nothing for another type than
// "Application", a hidden (deleted) one, or one without a name.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);

// Every application entry below the data folders' "applications" folders,
// the first folder's winning when two have the same id; by id. Files larger
// than a desktop entry can be are left out; each folder is walked once however
// links lead back to it, and the depth and the number of names are capped.
std::vector<DesktopEntry> findDesktopEntries(const std::vector<std::filesystem::path>& dataFolders);

// The application entry of that id, looked up at the files the id may name
// rather than by walking the folders.
std::optional<DesktopEntry> findDesktopEntry(const std::vector<std::filesystem::path>& dataFolders,
                                             std::string_view id);

}  // namespace platform::host
