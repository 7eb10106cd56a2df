/*
 * Answers two questions about a file on disk: its allocated blocks and byte size through stat, and
 * one extended attribute's value through getxattr.
 */
#include "platform/host/files/HostDownloadFiles.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <vector>

namespace platform::host {

std::variant<system::FileMeasure, int> HostDownloadFiles::measure(const std::string& path) const {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // The failure's errno is returned in place of a measure.
        return errno;
    }
    return system::FileMeasure{static_cast<std::uint64_t>(status.st_blocks), static_cast<std::uint64_t>(status.st_size)};
}

std::optional<std::string> HostDownloadFiles::attribute(const std::string& path, std::string_view name,
                                                        std::size_t maxBytes) const {
    // One byte more than allowed tells a value that is too long from one that fits.
    std::vector<char> buffer(maxBytes + 1);
    const ssize_t length = ::getxattr(path.c_str(), std::string(name).c_str(), buffer.data(), buffer.size());
    // A value longer than the buffer makes getxattr fail with ERANGE, and one of exactly maxBytes
    // + 1 bytes fills it: both give nullopt.
    if (length < 0 || static_cast<std::size_t>(length) > maxBytes) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace platform::host
