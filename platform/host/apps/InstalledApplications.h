#pragma once

#include "platform/foundation/DataFolders.h"

namespace platform::ui {
class Workspace;
}

namespace platform::host {

// Tells the workspace of every application the desktop entries of the data
// folders describe: its name, its entry's file as its location, its icon
// through the icon theme, and the names its running processes go by (its
// executable, its window class, its entry's id). Answers how many.
std::size_t registerInstalledApplications(ui::Workspace& workspace, const files::EnvironmentLookup& env);

}  // namespace platform::host
