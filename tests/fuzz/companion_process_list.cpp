// The companion's process list, a file another program writes: decoded in
// whatever encoding it claims or seems to be, split into names and sorted.
// Every name comes out as valid UTF-8 without a line break.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/companion/ProcessListText.h"
#include "platform/foundation/Utf8Scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto names = processNamesOfList(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& name : names) {
        if (!platform::isValidUtf8(name) || name.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
