#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Shortcut.h"

namespace platform::ui {

// A key press as the X server delivers it and the toolkit reports it: the key
// symbol of the level the modifiers chose (Shift+A is "A", Shift+Tab is
// ISO_Left_Tab) and the modifier state (X's masks, with the toolkit's virtual
// Super bit where it adds one).
struct KeyPress {
    std::uint32_t keySymbol = 0;
    std::uint32_t state = 0;
};

namespace KeyState {
inline constexpr std::uint32_t Shift = 1u << 0;
inline constexpr std::uint32_t Lock = 1u << 1;
inline constexpr std::uint32_t Control = 1u << 2;
inline constexpr std::uint32_t Mod1 = 1u << 3;   // Alt
inline constexpr std::uint32_t Mod4 = 1u << 6;   // Super
inline constexpr std::uint32_t Super = 1u << 26;  // the toolkit's virtual Super bit
}  // namespace KeyState

namespace KeySymbol {
inline constexpr std::uint32_t Escape = 0xff1b;
inline constexpr std::uint32_t Return = 0xff0d;
inline constexpr std::uint32_t KeypadEnter = 0xff8d;
inline constexpr std::uint32_t Tab = 0xff09;
inline constexpr std::uint32_t LeftTab = 0xfe20;  // Tab with Shift
inline constexpr std::uint32_t BackSpace = 0xff08;
inline constexpr std::uint32_t Space = 0x20;
}  // namespace KeySymbol

// What a press means to a recorder that listens: Escape ends the listening;
// a key a shortcut can name, with a modifier key held, is the shortcut;
// anything else (a modifier key alone, a key without modifiers, a key no
// shortcut names) leaves it listening.
struct RecorderKey {
    bool stops = false;
    std::optional<Shortcut> shortcut;
};
RecorderKey recorderKeyOf(const KeyPress& press);

}  // namespace platform::ui
