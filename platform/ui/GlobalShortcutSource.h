#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Shortcut.h"

namespace platform::ui {

// Why the desktop does not deliver a shortcut it was asked for.
enum class ShortcutRefusal {
    HeldElsewhere,  // another program holds those keys
    NoKey,          // no key of this keyboard types it
    NotAccepted,    // the desktop bound the others but not this one
    KeptByGnome,    // GNOME takes those keys for itself
};

struct RefusedShortcut {
    Shortcut shortcut;
    ShortcutRefusal reason = ShortcutRefusal::HeldElsewhere;
    bool operator==(const RefusedShortcut& other) const = default;
};

// What a source tells whoever made it, on the main thread.
struct ShortcutReports {
    std::function<void(const Shortcut&)> pressed;
    // After each attempt to catch the shortcuts (a listen, or the same ones
    // caught again once the keyboard changed): those of them the desktop
    // will not deliver, empty when it delivers them all.
    std::function<void(const std::vector<RefusedShortcut>&)> refused;
};

// The desktop's side of the global hotkeys: it catches the shortcuts it is
// given wherever the user presses them, and reports each press on the main
// thread to whoever made it.
class GlobalShortcutSource {
public:
    virtual ~GlobalShortcutSource() = default;
    // The shortcuts to catch from now on; the ones of the previous call that
    // are not among them are let go. Main thread.
    virtual void listen(const std::vector<Shortcut>& shortcuts) = 0;
};

}  // namespace platform::ui
