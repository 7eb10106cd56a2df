#include "platform/host/apps/InstalledApplications.h"

#include <string>
#include <vector>

#include "platform/foundation/Log.h"

#include "platform/host/apps/DesktopEntries.h"
#include "platform/host/apps/IconTheme.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

std::size_t registerInstalledApplications(ui::Workspace& workspace, const files::EnvironmentLookup& env) {
    const IconSearch icons = IconSearch::forEnvironment(env);
    const std::vector<DesktopEntry> entries = findDesktopEntries(files::dataFolders(env));
    for (const DesktopEntry& entry : entries) {
        std::vector<std::string> otherNames{entry.id};
        // "org.example.Editor" runs as "Editor" as often as by its whole id.
        if (const auto dot = entry.id.rfind('.'); dot != std::string::npos && dot + 1 < entry.id.size()) {
            otherNames.push_back(entry.id.substr(dot + 1));
        }
        for (const std::string* name : {&entry.executable, &entry.windowClass}) {
            if (!name->empty()) otherNames.push_back(*name);
        }
        const auto iconFile = findIconFile(entry.icon, icons);
        workspace.registerInstalledApplication({entry.id, entry.path, entry.name, iconFile ? iconImage(*iconFile) : nullptr},
                                               std::move(otherNames));
    }
    return entries.size();
}

void registerInstalledApplicationsWhenNeeded(ui::Workspace& workspace, const files::EnvironmentLookup& env, Log& log) {
    workspace.setInstalledApplicationsSource(
        {[&workspace, &log, env] {
             if (registerInstalledApplications(workspace, env) == 0) {
                 log.writeOnce("ui.installedApplications",
                               "No desktop entries found, the pickers show the generic application icon");
             }
         },
         [env](std::string_view identifier) -> std::optional<std::string> {
             const auto entry = findDesktopEntry(files::dataFolders(env), identifier);
             return entry ? std::optional<std::string>(entry->path) : std::nullopt;
         }});
}

}  // namespace platform::host
