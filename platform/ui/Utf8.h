#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// Text in the interface is UTF-8; positions and lengths of characters count
// Unicode scalar values. A malformed byte decodes as U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view scalars);
void appendUtf8(std::string& out, char32_t scalar);

}  // namespace platform::ui
