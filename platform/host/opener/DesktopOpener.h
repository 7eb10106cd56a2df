#pragma once

#include "platform/ui/Workspace.h"

namespace platform {
class ProcessRunner;
}

namespace platform::host {

// Hands addresses and files to the desktop's own opener, "xdg-open" as found
// on PATH, which starts the user's browser or the file's application (a file
// to reveal opens its folder). The opener is started from an argument vector
// and not waited for: some desktops keep it running as long as the browser.
// A request fails when the opener cannot be started or the target could be
// read as one of its options.
ui::Workspace::Opener desktopOpener(ProcessRunner& processes);

}  // namespace platform::host
