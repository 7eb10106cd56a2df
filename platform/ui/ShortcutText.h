#pragma once

#include <string>

#include "platform/ui/Shortcut.h"

namespace platform::ui {

// A shortcut as a person reads it: its modifier keys, then its key
// ("Ctrl+Alt+E").
std::string shortcutText(const Shortcut& shortcut);

}  // namespace platform::ui
