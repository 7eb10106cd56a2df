#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A text from outside (a script's value, a file, device or network name) as
// it goes into a log sentence: control characters, line breaks included, and
// bytes that are no UTF-8 written as escapes ("\\n", "\\x1b"); a text longer
// than limit characters is cut there and ends in "…".
//
// Log::write escapes every sentence the same way but keeps its line breaks,
// indenting each later line, so that no text can pass for a line of its own.
std::string escapedForLog(std::string_view text, std::size_t limit = std::string_view::npos);

}  // namespace platform
