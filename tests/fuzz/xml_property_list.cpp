// The XML property-list reader on arbitrary text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PropertyListRoundTrip.h"
#include "platform/foundation/XmlPropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > platform::kMaxPropertyListBytes) {
        return -1;  // the reader expects its caller to have bounded the size
    }
    std::string error;
    if (const auto value = platform::readXmlPropertyList(text, &error)) {
        requireStableXmlForm(*value);
    }
    return 0;
}
