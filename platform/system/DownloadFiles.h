#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::system {

// What a file takes on its disk.
struct FileMeasure {
    std::uint64_t blocks = 0;  // in 512-byte units, as the file system counts them
    std::uint64_t bytes = 0;   // its length
};

// Reads the size and the extended attributes of a file that is being written
// by someone else. Safe to call from any thread.
class DownloadFiles {
public:
    virtual ~DownloadFiles() = default;

    // The file's measure, or the errno of the failure (ENOENT when it is gone).
    virtual std::variant<FileMeasure, int> measure(const std::string& path) const = 0;
    // The value of the extended attribute when it is present and at most
    // maxBytes long; nullopt otherwise.
    virtual std::optional<std::string> attribute(const std::string& path, std::string_view name,
                                                 std::size_t maxBytes) const = 0;
};

}  // namespace platform::system
