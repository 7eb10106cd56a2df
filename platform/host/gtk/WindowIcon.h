#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform {
class Log;
}

namespace platform::host::gtk {

// Taskbars group a program's windows under the desktop entry whose id (or
// StartupWMClass) matches the windows' class: on X11 both parts of
// WM_CLASS, on Wayland the app id, both taken from the program's name. Set
// before the toolkit opens its display.
void nameProgramAfterDesktopEntry(const std::string& entryId);

// Every window's icon: the icon theme's icon of that name, the icons
// beside Korvane's data folder searched too (an installation's share/icons,
// the build tree's); else the application's drawn picture at the sizes
// taskbars ask for; else none, said once in the log.
void useApplicationIcon(const std::string& iconName, const std::filesystem::path& iconFolder,
                        const Ref<graphics::Image>& drawn, Log* log);

}  // namespace platform::host::gtk
