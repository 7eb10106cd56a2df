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
    std::string name;        // "Name", in the user's language
    std::string executable;  // the program "Exec" starts, without its folder
    std::string windowClass; // "StartupWMClass", empty when not given
    std::string icon;        // "Icon" as GIO reads it (g_icon_to_string): a theme's icon name or a file
    // Whether menus list it on the desktop the user runs ("NoDisplay",
    // "OnlyShowIn" and "NotShowIn" against $XDG_CURRENT_DESKTOP).
    bool shown = true;

    bool operator==(const DesktopEntry&) const = default;
};

// The entry the text describes, read by GIO (GDesktopAppInfo): nothing for
// another type than "Application", a hidden (deleted) one, one whose TryExec
// or Exec program is not installed, or one without a name. The desktops are
// those $XDG_CURRENT_DESKTOP names, in order.
std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const std::vector<std::string>& desktops);

// Every application entry below the data folders' "applications" folders,
// by id. The first folder's file of an id decides: a hidden or unusable one
// there hides the later folders' entries of that id. Files larger than a
// desktop entry can be are left out; each folder is walked once however
// links lead back to it, and the depth and the number of names are capped.
std::vector<DesktopEntry> findDesktopEntries(const std::vector<std::filesystem::path>& dataFolders,
                                             const std::vector<std::string>& desktops);

// The application entry of that id, looked up at the files the id may name
// rather than by walking the folders.
std::optional<DesktopEntry> findDesktopEntry(const std::vector<std::filesystem::path>& dataFolders,
                                             std::string_view id);

}  // namespace platform::host
