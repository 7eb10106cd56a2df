#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// The XML property-list form, written and read directly over Value. Both keep
// to kMaxPropertyListDepth; the reader expects the size bound checked already.

// Empty for a null value and for one nested too deeply.
std::string writeXmlPropertyList(const Value& value);

// Nothing when the text is not a property list; error then says why.
std::optional<Value> readXmlPropertyList(std::string_view xml, std::string* error);

}  // namespace platform
