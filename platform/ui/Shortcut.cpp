/*
 * Converts shortcuts to and from the dictionary kept in user defaults, and compares them only by
 * key code and the four modifier keys.
 */
#include "platform/ui/Shortcut.h"

#include "platform/ui/Event.h"

namespace platform::ui {

namespace {

// Only these bits count in comparisons and in storage; all other flag bits are dropped.
constexpr uint64_t kModifierKeys =
    ModifierFlag::Shift | ModifierFlag::Control | ModifierFlag::Option | ModifierFlag::Command;

}  // namespace

Shortcut Shortcut::forKey(std::string_view characters, uint64_t modifierFlags) {
    // The key code comes from the key-down event built for those characters, and the flags are
    // kept as given, unmasked.
    const Event event = Event::keyDown(characters, modifierFlags);
    return Shortcut{event.keyCode, modifierFlags, std::string(characters)};
}

Value Shortcut::toValue() const {
    return Value::dictionary({
        {"keyCode", Value(keyCode)},
        {"modifierFlags", Value(static_cast<int64_t>(modifierFlags & kModifierKeys))},
        {"characters", Value(characters)},
    });
}

std::optional<Shortcut> Shortcut::fromValue(const Value& value) {
    if (!value.isDictionary()) {
        return std::nullopt;
    }
    const auto code = value["keyCode"].asInteger();
    const auto flags = value["modifierFlags"].asInteger();
    // The value is rejected when asInteger yields nothing for keyCode or modifierFlags, when the
    // key code is outside 0 to 0xFFFF, or when the flags are negative. Missing characters become
    // empty.
    if (!code || !flags || *code < 0 || *code > 0xFFFF || *flags < 0) {
        return std::nullopt;
    }
    return Shortcut{static_cast<int>(*code), static_cast<uint64_t>(*flags), value["characters"].stringOr("")};
}

bool Shortcut::matches(int code, uint64_t flags) const {
    // Characters are ignored, so two shortcuts with the same key code are equal whatever text they
    // carry.
    return keyCode == code && (modifierFlags & kModifierKeys) == (flags & kModifierKeys);
}

}  // namespace platform::ui
