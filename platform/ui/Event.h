#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Geometry.h"

namespace platform::ui {

// The kinds of input event the interface tells apart. The numbers are the
// ones the application's logic tests for (a right-button release is 4).
enum class EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    KeyDown = 10,
    KeyUp = 11,
};

// Bits of Event::modifierFlags. The device-independent bits name the key; the
// low device-dependent bits tell the left and the right Command key apart.
namespace ModifierFlag {
inline constexpr uint64_t Shift = 1ull << 17;
inline constexpr uint64_t Control = 1ull << 18;
inline constexpr uint64_t Option = 1ull << 19;
inline constexpr uint64_t Command = 1ull << 20;
inline constexpr uint64_t LeftCommandKey = 0x08;
inline constexpr uint64_t RightCommandKey = 0x10;
// Command plus the device-dependent bit of the left Command key, the way a
// keyboard reports a press of that key.
inline constexpr uint64_t CommandPressed = Command | LeftCommandKey;
}  // namespace ModifierFlag

// Masks of event types a button sends its action on: bit n stands for the
// event type numbered n.
namespace EventMask {
inline constexpr uint64_t of(EventType type) { return 1ull << static_cast<int>(type); }
inline constexpr uint64_t LeftMouseUp = of(EventType::LeftMouseUp);
inline constexpr uint64_t RightMouseUp = of(EventType::RightMouseUp);
inline constexpr uint64_t LeftMouseDown = of(EventType::LeftMouseDown);
}  // namespace EventMask

enum class MouseButton { Left, Right };

// The event being handled: what the user did, with which modifier keys held.
struct Event {
    EventType type = EventType::LeftMouseUp;
    uint64_t modifierFlags = 0;
    // Virtual key code of a key event (see keyCodeForCharacter), else 0.
    int keyCode = 0;
    // The text a key event types, lower case without Shift ("x", "\r", "\x1b").
    std::string characters;
    // Where the pointer was, in screen coordinates.
    graphics::Point location;
    int clickCount = 1;

    bool isMouseEvent() const { return type != EventType::KeyDown && type != EventType::KeyUp; }
    bool hasModifier(uint64_t flag) const { return (modifierFlags & flag) != 0; }

    static Event mouseDown(MouseButton button, uint64_t modifiers = 0, graphics::Point at = {});
    static Event mouseUp(MouseButton button, uint64_t modifiers = 0, graphics::Point at = {});
    // A key press: the key code is looked up from the characters.
    static Event keyDown(std::string_view characters, uint64_t modifiers = 0);
};

// The virtual key code of the key that types the character on a US keyboard:
// letters and digits, Return (36), Tab (48), Space (49), Delete (51) and
// Escape (53). nullopt for other characters.
std::optional<int> keyCodeForCharacter(char32_t character);

}  // namespace platform::ui
