#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Log;
}

namespace platform::host {

// The permission to move the pointer that the desktop's portal gives to keep
// (its restore token), kept between launches in a file of Korvane's own,
// never read or written through a link.

// The permission kept, or nothing. A file that does not hold one line of
// valid text (UTF-8 without control characters, which the portal takes)
// would be refused at every start: it is removed, with one log line; a link
// in its place is not followed, and the log says so.
std::optional<std::string> readKeptPointerPermission(const std::filesystem::path& file, Log& log);
// Keeps the permission for the next launch, readable by the user alone: it
// lets its holder move the pointer without asking.
void keepPointerPermission(const std::filesystem::path& file, const std::string& permission, Log& log);

}  // namespace platform::host
