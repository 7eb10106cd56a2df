/*
 * Checks UTF-8 one sequence at a time. utf8SequenceAt decodes the sequence at the front of a text
 * and answers its length. isValidUtf8 steps through a text by those lengths and fails at the first
 * 0.
 */
#include "platform/foundation/Utf8Scan.h"

namespace platform {

std::size_t utf8SequenceAt(std::string_view text, char32_t* scalar) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        if (scalar) *scalar = lead;
        return 1;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    // The smallest bound catches overlong forms that pass the lead-byte test: E0 80 80 decodes to
    // 0, below 0x800. A lead of F4 followed by 90 passes the lead test but exceeds 0x10FFFF.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
    if (scalar) *scalar = value;
    return length;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8SequenceAt(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace platform
