#pragma once

#include <vector>

#include "platform/ui/Shortcut.h"

namespace platform::ui {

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
