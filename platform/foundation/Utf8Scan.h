#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// One well-formed UTF-8 sequence at the start of text: its length in bytes
// (1 to 4) and its scalar, or 0 when the bytes there are no valid sequence
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// a value past U+10FFFF).
std::size_t utf8SequenceAt(std::string_view text, char32_t* scalar = nullptr);

// Whether every byte of text belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view text);

}  // namespace platform
