#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DesktopKeptShortcuts.h"
#include "platform/ui/Shortcut.h"

// GNOME's own key bindings as its settings write them.
namespace platform::host {

// A binding as GNOME writes it ("<Super>a", "<Primary><Shift>Tab"); nothing
// for one no shortcut of ours can name (a key without a modifier, a
// function or media key, a path).
std::optional<ui::Shortcut> shortcutOfGnomeBinding(std::string_view binding);

struct GnomeKeyReading {
    std::string overlayKey;             // the key that opens the overview alone ("Super_L")
    std::vector<std::string> bindings;  // every binding of the window manager, the shell and the media keys
};

// What GNOME keeps: its bindings, and every Super shortcut while Super alone
// opens the overview (the window manager holds the keyboard from the Super
// key's press on, so a combination never reaches another program's grab).
ui::DesktopKeptShortcuts gnomeKeptShortcuts(const GnomeKeyReading& reading);

}  // namespace platform::host
