#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names in the bytes of the companion's process list, one a line, in the
// order of their folded text (case and accents aside). The file is UTF-16 or
// UTF-8 by its byte-order mark, else UTF-8 when valid, else Latin-1.
std::vector<std::string> processNamesOfList(std::string_view bytes);
