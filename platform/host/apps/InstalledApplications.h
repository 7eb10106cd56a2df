#pragma once

#include "platform/foundation/DataFolders.h"

namespace platform {
class Log;
}

namespace platform::ui {
class Workspace;
}

namespace platform::host {

// Tells the workspace of every application the desktop entries of the data
// folders describe (read by GIO): its name, its entry's file as its location,
// its icon through GTK's icon theme (ApplicationIcons, which tells the log
// when it has no screen), and the names its running processes go by (its
// executable, its window class, its entry's id); the entries the desktop's
// menus list first. Answers how many.
std::size_t registerInstalledApplications(ui::Workspace& workspace, const files::EnvironmentLookup& env,
                                          Log* log = nullptr);

// The same, done when the workspace first needs its list of installed
// applications rather than during the start; an application's location by
// its identifier is looked up at once without the list. No entry found is
// said once in the log.
void registerInstalledApplicationsWhenNeeded(ui::Workspace& workspace, const files::EnvironmentLookup& env, Log& log);

}  // namespace platform::host
