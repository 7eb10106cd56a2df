#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/ui/DesktopKeptShortcuts.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::sim {

// The desktop's own shortcuts on the simulated host, as a desktop's settings
// change them: each change is told to the binder at once.
class SimDesktopKeptShortcuts {
public:
    explicit SimDesktopKeptShortcuts(ui::HotkeyBinder& binder) : binder_(binder) {}

    // A binding of the desktop's own, or one taken away.
    void bind(const ui::Shortcut& shortcut) {
        unbind(shortcut);
        kept_.shortcuts.push_back(shortcut);
        binder_.keepForDesktop(kept_);
    }
    void unbind(const ui::Shortcut& shortcut) {
        std::erase(kept_.shortcuts, shortcut);
        binder_.keepForDesktop(kept_);
    }
    // A modifier the desktop takes as a key of its own (GNOME's overview on Super), or none.
    void takeModifier(std::uint64_t flags) {
        kept_.everyShortcutWith = flags;
        binder_.keepForDesktop(kept_);
    }

private:
    ui::HotkeyBinder& binder_;
    ui::DesktopKeptShortcuts kept_;
};

}  // namespace platform::sim
