/*
 * Registers each desktop entry with the workspace, either at once or through a source the
 * workspace calls when it first needs the list. Each entry is given an icon that is looked up only
 * when drawn, with the workspace's generic "app" icon as its fallback, together with the names its
 * processes may go by. Finding one location by identifier reads only that entry, not the whole
 * list.
 */
#include "platform/host/apps/InstalledApplications.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"

#include "platform/host/apps/DesktopEntries.h"
#include "platform/host/apps/IconTheme.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

namespace {

// The desktops of $XDG_CURRENT_DESKTOP ("ubuntu:GNOME"), in order.
std::vector<std::string> currentDesktops(const files::EnvironmentLookup& env) {
    std::vector<std::string> desktops;
    // An unset variable gives no desktops.
    std::istringstream names(env("XDG_CURRENT_DESKTOP").value_or(""));
    // Empty pieces are skipped: "a::b" gives "a" and "b".
    for (std::string name; std::getline(names, name, ':');) {
        if (!name.empty()) desktops.push_back(name);
    }
    return desktops;
}

}  // namespace

std::size_t registerInstalledApplications(ui::Workspace& workspace, const files::EnvironmentLookup& env, Log* log) {
    // One icon lookup serves every entry, and the entries' images share it.
    const ApplicationIcons icons(env, log);
    std::vector<DesktopEntry> entries = findDesktopEntries(files::dataFolders(env), currentDesktops(env));
    // A running program is found by the first entry it goes by: the entries
    // the menus list here come before those they leave out.
    std::stable_partition(entries.begin(), entries.end(), [](const DesktopEntry& entry) { return entry.shown; });
    for (const DesktopEntry& entry : entries) {
        std::vector<std::string> otherNames{entry.id};
        // "org.example.Editor" runs as "Editor" as often as by its whole id.
        if (const auto dot = entry.id.rfind('.'); dot != std::string::npos && dot + 1 < entry.id.size()) {
            otherNames.push_back(entry.id.substr(dot + 1));
        }
        for (const std::string* name : {&entry.executable, &entry.windowClass}) {
            if (!name->empty()) otherNames.push_back(*name);
        }
        workspace.registerInstalledApplication(
            {entry.id, entry.path, entry.name, icons.image(entry.icon, workspace.iconForFileType("app"))},
            std::move(otherNames));
    }
    // The count includes hidden entries.
    return entries.size();
}

void registerInstalledApplicationsWhenNeeded(ui::Workspace& workspace, const files::EnvironmentLookup& env, Log& log) {
    workspace.setInstalledApplicationsSource(
        {[&workspace, &log, env] {
             if (registerInstalledApplications(workspace, env, &log) == 0) {
                 log.writeOnce("ui.installedApplications",
                               "No desktop entries found, the pickers show the generic application icon");
             }
         },
         [env](std::string_view identifier) -> std::optional<std::string> {
             // Each call reads the data folders again.
             const auto entry = findDesktopEntry(files::dataFolders(env), identifier);
             return entry ? std::optional<std::string>(entry->path) : std::nullopt;
         }});
}

}  // namespace platform::host
