#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform::host::gtk {

// Taskbars group a program's windows under the desktop entry whose id (or
// StartupWMClass) matches the windows' app id (Wayland) or one part of their
// WM_CLASS (X11): the program's name, the instance part, is the entry's id.
// Where no entry is installed (a build tree) they show the class part, and
// titles fall back to the application's name: both are the name a person
// knows. Set before the toolkit opens its display.
void nameProgram(const std::string& entryId, const std::string& applicationName);
// The class part, the application's name: set once the toolkit has started,
// whose start names the class after the program's name.
void nameProgramClass(const std::string& applicationName);

// Every window's icon, where the icon theme has one of that name (the icons
// beside Korvane's data folder searched too: an installation's share/icons,
// the build tree's), loaded at the sizes taskbars ask for; false where it has none.
bool useThemedIcon(const std::string& iconName, const std::filesystem::path& iconFolder);

// Else the application's drawn picture, at the sizes taskbars ask for; false
// when there is none to draw.
bool useDrawnIcon(const Ref<graphics::Image>& drawn);

}  // namespace platform::host::gtk
