// A drive bookmark from the preferences: decoded and resolved against this
// machine's folders. Whatever the bytes, the answer is a folder path or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/host/files/HostDriveFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::host::HostDriveFolders drives("/media");
    const auto folder = drives.resolve(platform::Value::Data(data, data + size));
    if (folder && (folder->empty() || folder->front() != '/' || folder->back() != '/')) std::abort();
    return 0;
}
