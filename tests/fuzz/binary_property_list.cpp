// The binary property-list reader (with the graph check in front of it) on
// arbitrary bytes. Inputs that do not carry the binary header get it, so
// every run reaches the binary path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PropertyListRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kHeader = "bplist00";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, kHeader.size(), kHeader) != 0) {
        bytes.insert(0, kHeader);
    }
    std::string error;
    if (const auto value = platform::parsePropertyList(bytes, &error)) {
        requireStableXmlForm(*value);
    }
    return 0;
}
