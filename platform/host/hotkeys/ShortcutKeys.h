#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Shortcut.h"

// What the desktop's key names and symbols are for a shortcut's key.
namespace platform::host {

struct KeySymbol {
    std::uint32_t symbol;  // the X key symbol
    const char* name;      // its name, as key bindings write it ("k", "Return")
};

// nullopt for a key code no shortcut of ours can name.
std::optional<KeySymbol> keySymbolOf(int keyCode);

// As a person reads it in the log: "Control+Option+K".
std::string describeShortcut(const ui::Shortcut& shortcut);

// As desktops write a key binding ("CTRL+ALT+k"); empty for a key without a symbol.
std::string shortcutTrigger(const ui::Shortcut& shortcut);

}  // namespace platform::host
