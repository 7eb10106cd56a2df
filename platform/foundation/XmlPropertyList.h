#pragma once

#include <cstddef>
#include <limits>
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

// Empty for a null value, for one nested too deeply, for one holding text XML
// cannot carry (see holdsOnlyXmlText) and for one whose text would be longer
// than limit (tooLong then says so); never a text cut short.
std::string writeXmlPropertyList(const Value& value, std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                 bool* tooLong = nullptr);

// The length of the text writeXmlPropertyList gives for value, counted without
// writing it: depth 0 is the whole file; a value nested at a depth takes its
// indentation there, without the file's header. 0 when it cannot be written.
std::size_t xmlPropertyListLength(const Value& value, std::size_t depth = 0);
// The length of a dictionary's entry (its key, then its value) among the
// entries of a dictionary nested at depth - 1; 0 for a null value.
std::size_t xmlDictionaryEntryLength(std::string_view key, const Value& value, std::size_t depth);

// Nothing when the text is not a property list; error then says why.
std::optional<Value> readXmlPropertyList(std::string_view xml, std::string* error);

}  // namespace platform
