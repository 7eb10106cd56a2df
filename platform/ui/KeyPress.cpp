#include "platform/ui/KeyPress.h"

#include <string>

#include "platform/ui/Event.h"

namespace platform::ui {

namespace {

// What a shortcut stores as the characters of the key: the unshifted
// character of a letter, digit or space, the control character of the others.
std::optional<std::string> charactersOf(std::uint32_t symbol) {
    if (symbol >= 'A' && symbol <= 'Z') symbol = symbol - 'A' + 'a';
    if ((symbol >= 'a' && symbol <= 'z') || (symbol >= '0' && symbol <= '9') || symbol == KeySymbol::Space) {
        return std::string(1, static_cast<char>(symbol));
    }
    switch (symbol) {
        case KeySymbol::Return:
        case KeySymbol::KeypadEnter:
            return "\r";
        case KeySymbol::Tab:
        case KeySymbol::LeftTab:
            return "\t";
        case KeySymbol::BackSpace:
            return "\x7f";  // the key that deletes backwards, as shortcuts name it
        default:
            return std::nullopt;
    }
}

std::uint64_t modifierFlagsOf(std::uint32_t state) {
    std::uint64_t flags = 0;
    if ((state & KeyState::Shift) != 0) flags |= ModifierFlag::Shift;
    if ((state & KeyState::Control) != 0) flags |= ModifierFlag::Control;
    if ((state & KeyState::Mod1) != 0) flags |= ModifierFlag::Option;
    if ((state & (KeyState::Mod4 | KeyState::Super)) != 0) flags |= ModifierFlag::Command;
    return flags;
}

}  // namespace

RecorderKey recorderKeyOf(const KeyPress& press) {
    if (press.keySymbol == KeySymbol::Escape) return {true, std::nullopt};
    const std::uint64_t modifiers = modifierFlagsOf(press.state);
    const auto characters = charactersOf(press.keySymbol);
    if (modifiers == 0 || !characters) return {};
    return {false, Shortcut::forKey(*characters, modifiers)};
}

}  // namespace platform::ui
