#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// The XML property-list form, written and read directly over Value. Both keep
// to kMaxPropertyListDepth; the reader expects the size bound checked already.

// Whether the text is valid UTF-8 made only of characters XML can carry (no
// NUL and no other control character but tab, line feed and carriage return).
bool isXmlText(std::string_view text);
// Whether every text and key inside the value is such text.
bool holdsOnlyXmlText(const Value& value);

// Empty for a null value, for one nested too deeply and for one holding text
// XML cannot carry (see holdsOnlyXmlText); never a text cut short.
std::string writeXmlPropertyList(const Value& value);

// Nothing when the text is not a property list; error then says why.
std::optional<Value> readXmlPropertyList(std::string_view xml, std::string* error);

}  // namespace platform
