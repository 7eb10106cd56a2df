/*
 * Translates shortcuts' key codes into X key symbols and their names, and writes shortcuts as
 * readable log text and as the trigger strings desktops use. keys() builds a table once, of the
 * letters, digits and five named keys. keySymbolOf finds a key code by passing each entry's
 * character through ui::keyCodeForCharacter, so only codes those characters produce are known.
 * Both writers put the modifiers first, in the fixed order Control, Option, Shift, Command.
 */
#include "platform/host/hotkeys/ShortcutKeys.h"

#include <array>
#include <vector>

#include "platform/ui/Event.h"

namespace platform::host {

namespace {

struct Key {
    char character;  // what the key types
    KeySymbol symbol;
};

const std::vector<Key>& keys() {
    // Built on first use; a function-local static is initialized once, even when first called from
    // several threads.
    static const std::vector<Key> all = [] {
        static constexpr const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                                   "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        std::vector<Key> list;
        // Letters and digits use their character codes as symbol values and their own characters
        // as names.
        for (int i = 0; i < 26; ++i) list.push_back({static_cast<char>('a' + i), {static_cast<std::uint32_t>('a' + i), kLetters[i]}});
        for (int i = 0; i < 10; ++i) list.push_back({static_cast<char>('0' + i), {static_cast<std::uint32_t>('0' + i), kDigits[i]}});
        list.push_back({' ', {0x20, "space"}});
        list.push_back({'\r', {0xff0d, "Return"}});
        list.push_back({'\t', {0xff09, "Tab"}});
        list.push_back({'\x7f', {0xff08, "BackSpace"}});  // the key that deletes backwards
        list.push_back({'\x1b', {0xff1b, "Escape"}});
        return list;
    }();
    return all;
}

struct Modifier {
    std::uint64_t flag;
    const char* readable;
    const char* trigger;
};
constexpr std::array<Modifier, 4> kModifiers{{{ui::ModifierFlag::Control, "Control", "CTRL"},
                                             {ui::ModifierFlag::Option, "Option", "ALT"},
                                             {ui::ModifierFlag::Shift, "Shift", "SHIFT"},
                                             {ui::ModifierFlag::Command, "Command", "LOGO"}}};

std::string modifierNames(const ui::Shortcut& shortcut, const char* Modifier::*name) {
    std::string text;
    for (const Modifier& modifier : kModifiers) {
        // Every set flag adds its name and a plus, so Control with Shift gives "Control+Shift+" or
        // "CTRL+SHIFT+", depending on which name column is passed.
        if (shortcut.modifierFlags & modifier.flag) text += std::string(modifier.*name) + "+";
    }
    return text;
}

}  // namespace

std::optional<KeySymbol> keySymbolOf(int keyCode) {
    for (const Key& key : keys()) {
        if (ui::keyCodeForCharacter(static_cast<unsigned char>(key.character)) == keyCode) return key.symbol;
    }
    return std::nullopt;
}

std::string describeShortcut(const ui::Shortcut& shortcut) {
    const auto symbol = keySymbolOf(shortcut.keyCode);
    // A key outside the table is written by number, as "key 42".
    std::string key = symbol ? symbol->name : "key " + std::to_string(shortcut.keyCode);
    // A single lowercase letter is capitalized for reading: Control with k gives "Control+K",
    // while the trigger keeps "CTRL+k".
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return modifierNames(shortcut, &Modifier::readable) + key;
}

std::string shortcutTrigger(const ui::Shortcut& shortcut) {
    const auto symbol = keySymbolOf(shortcut.keyCode);
    // Empty rather than a number, since a trigger needs a key name.
    if (!symbol) return {};
    return modifierNames(shortcut, &Modifier::trigger) + symbol->name;
}

}  // namespace platform::host
