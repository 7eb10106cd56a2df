#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::ui {

// A keyboard shortcut: a key (its virtual key code and the character it
// types) with modifier keys. Stored in the user defaults as a dictionary
// {"keyCode": integer, "modifierFlags": integer, "characters": text}.
struct Shortcut {
    int keyCode = 0;
    uint64_t modifierFlags = 0;
    std::string characters;

    // A shortcut from its character (the key code is looked up) and modifiers.
    static Shortcut forKey(std::string_view characters, uint64_t modifierFlags);

    Value toValue() const;
    // nullopt for a value that is not a stored shortcut.
    static std::optional<Shortcut> fromValue(const Value& value);

    // Same key and same modifier keys (device-dependent bits do not count).
    bool matches(int code, uint64_t flags) const;
    bool operator==(const Shortcut& other) const { return matches(other.keyCode, other.modifierFlags); }
};

}  // namespace platform::ui
