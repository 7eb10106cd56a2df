/*
 * Formats a shortcut as modifier prefixes in a fixed order, Ctrl, Alt, Shift, Super, followed by
 * its characters.
 */
#include "platform/ui/ShortcutText.h"

#include "platform/ui/Event.h"

namespace platform::ui {

std::string shortcutText(const Shortcut& shortcut) {
    std::string text;
    if ((shortcut.modifierFlags & ModifierFlag::Control) != 0) text += "Ctrl+";
    if ((shortcut.modifierFlags & ModifierFlag::Option) != 0) text += "Alt+";
    if ((shortcut.modifierFlags & ModifierFlag::Shift) != 0) text += "Shift+";
    if ((shortcut.modifierFlags & ModifierFlag::Command) != 0) text += "Super+";
    for (const char c : shortcut.characters) {
        // Only ASCII a-z is uppercased: "e" with Control and Option gives "Ctrl+Alt+E".
        text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

}  // namespace platform::ui
