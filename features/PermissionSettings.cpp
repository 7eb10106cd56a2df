/*
 * Opens the permission's settings page when a page and a workspace both exist, and otherwise
 * writes a log line.
 */
#include "features/PermissionSettings.h"

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Workspace.h"

void openPermissionSettings(platform::Platform& platform, const std::optional<std::string>& page) {
    // Without a workspace, the log line is written even when a page is known.
    if (page && platform.workspace) {
        platform.workspace->openURL(*page);
    } else {
        platform.log->write("This desktop has no settings page that grants the permission");
    }
}
