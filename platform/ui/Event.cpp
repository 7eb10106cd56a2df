/*
 * Builds input events for code to hand on and maps characters to US key codes; keyDown looks its
 * code up from the first character of its text, taking 0 when none is known.
 */
#include "platform/ui/Event.h"

#include <array>

namespace platform::ui {

namespace {

// Key codes of the letters a..z and the digits 0..9 on a US keyboard.
constexpr std::array<int, 26> kLetterCodes = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                              45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
constexpr std::array<int, 10> kDigitCodes = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

char32_t firstScalar(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return lead;
    }
    // Such a character has no code, so a key event typing it gets key code 0, as does an empty
    // text through the 0 returned above.
    return 0xFFFD;  // only ASCII keys have codes here
}

}  // namespace

Event Event::mouseDown(MouseButton button, uint64_t modifiers, graphics::Point at) {
    Event event;
    event.type = button == MouseButton::Right ? EventType::RightMouseDown : EventType::LeftMouseDown;
    event.modifierFlags = modifiers;
    event.location = at;
    return event;
}

Event Event::mouseUp(MouseButton button, uint64_t modifiers, graphics::Point at) {
    // Built from the press so both share modifiers and location; only the type differs.
    Event event = mouseDown(button, modifiers, at);
    event.type = button == MouseButton::Right ? EventType::RightMouseUp : EventType::LeftMouseUp;
    return event;
}

Event Event::keyDown(std::string_view characters, uint64_t modifiers) {
    Event event;
    event.type = EventType::KeyDown;
    event.modifierFlags = modifiers;
    event.characters = std::string(characters);
    event.keyCode = keyCodeForCharacter(firstScalar(characters)).value_or(0);
    return event;
}

std::optional<int> keyCodeForCharacter(char32_t character) {
    if (character >= U'A' && character <= U'Z') {
        // Upper-case letters fold to lower case, so 'C' and 'c' both take index 2.
        character = character - U'A' + U'a';
    }
    if (character >= U'a' && character <= U'z') {
        return kLetterCodes[character - U'a'];
    }
    // Digits index their own table by value: '7' takes index 7.
    if (character >= U'0' && character <= U'9') {
        return kDigitCodes[character - U'0'];
    }
    switch (character) {
        case U'\r':
            return 36;
        case U'\t':
            return 48;
        case U' ':
            return 49;
        case U'\x7f':
            return 51;
        case U'\x1b':
            return 53;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::ui
