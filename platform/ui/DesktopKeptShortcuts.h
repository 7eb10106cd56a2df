#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ui/Shortcut.h"

namespace platform::ui {

// The shortcuts the running desktop keeps for itself: it takes their keys
// before any other program's grab hears them, whether or not the X server
// granted that grab.
struct DesktopKeptShortcuts {
    // Its own key bindings.
    std::vector<Shortcut> shortcuts;
    // Modifier flags the desktop takes as a key of their own: every shortcut
    // holding one of them is kept (a desktop that opens its overview on Super
    // hears every Super+key itself).
    std::uint64_t everyShortcutWith = 0;

    bool keeps(const Shortcut& shortcut) const {
        return (shortcut.modifierFlags & everyShortcutWith) != 0 ||
               std::find(shortcuts.begin(), shortcuts.end(), shortcut) != shortcuts.end();
    }
    bool operator==(const DesktopKeptShortcuts& other) const = default;
};

}  // namespace platform::ui
