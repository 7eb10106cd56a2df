#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::host::panel {

// Where the status item's title goes: the label beside the picture
// (XAyatanaLabel), or drawn into the picture itself for a panel that shows an
// item's picture alone.
enum class PanelTitle { Label, Picture };

// The program running as the process: its executable's file name, else that
// of its first argument; empty when neither can be read.
std::string programOfProcess(pid_t pid);

// How the panel whose watcher runs in that program shows an item's title.
// The shell's status-item extension and the indicator applets draw the label;
// the other hosts of today (the Xfce and LXQt trays, KDE Plasma's, bars like
// waybar) draw the picture alone, so an unknown host gets the picture.
PanelTitle titleShownBy(std::string_view watcherProgram);

// Whether the panel whose watcher runs in that program lays an opened
// submenu out inside the menu, giving it only the height the menu's other
// rows leave (the shell's extension): the menu is then kept short.
bool submenusOpenInside(std::string_view watcherProgram);

// A person's choice over what the panel is taken to do: KORVANE_PANEL_TITLE
// set to "label" or "picture"; nothing when unset (or set to anything else).
std::optional<PanelTitle> chosenPanelTitle(const char* setting);

}  // namespace platform::host::panel
