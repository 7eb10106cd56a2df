#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Value.h"

namespace platform {

// Property-list files come from outside the program, so they are bounded:
// larger inputs are refused, and so is nesting deeper than any real
// preferences or record list needs (deep nesting would exhaust the stack).
inline constexpr std::size_t kMaxPropertyListBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxPropertyListDepth = 512;

// Property-list dates count from 2001-01-01 UTC; platform::Date from 1970.
inline constexpr double kSecondsFrom1970To2001 = 978307200.0;

// Parses an XML or binary property list. On failure answers nothing and, when
// error is given, says why. Integers beyond the int64 range wrap; XML dates
// keep whole seconds.
std::optional<Value> parsePropertyList(std::string_view xmlOrBinary, std::string* error = nullptr);

// The XML form of a value. Nulls cannot be stored in a property list: inside
// arrays and dictionaries they are left out; a null (or a value nested deeper
// than kMaxPropertyListDepth) gives an empty text. Dates keep whole seconds.
std::string toXmlPropertyList(const Value& value);

// Why a file gave no property list: the system would not let it be read (no
// permission, an I/O error, no regular file there), or it was read and is no
// property list (or too large to be one).
enum class PropertyListFileFailure { None, Unreadable, Damaged };

// Reads and parses a regular file of at most kMaxPropertyListBytes, opened
// through open (the system's open() when empty).
std::optional<Value> readPropertyListFile(const std::filesystem::path& path, std::string* error = nullptr,
                                          PropertyListFileFailure* failure = nullptr,
                                          const files::FileOpener& open = {});

// Writes the XML form atomically: a temporary file in the same folder, flushed
// to disk, renamed over path, then the folder flushed. On failure the previous
// file is untouched and no temporary file is left behind. A value whose text
// would pass kMaxPropertyListBytes, which the reader refuses, is not written.
bool writePropertyListFile(const std::filesystem::path& path, const Value& value, std::string* error = nullptr);

}  // namespace platform
