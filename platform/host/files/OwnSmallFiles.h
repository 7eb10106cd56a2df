#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// Korvane's own small files beside its preferences (the pointer's kept
// permission): never opened through a link, so a link planted in a file's
// place neither hands over its target's text nor gets its target written.

// The file's text: a regular file of at most maxBytes, opened without
// following a link; nullopt otherwise (*problem says why, when the file is
// there but refused).
std::optional<std::string> readOwnFile(const std::filesystem::path& file, std::size_t maxBytes,
                                       std::string* problem = nullptr);
// Writes the text atomically, readable by the user alone, in place of
// whatever is there (a link is replaced, never followed); its folder is made
// when missing. False, with *problem, when it cannot be written.
bool writeOwnFile(const std::filesystem::path& file, std::string_view text, std::string* problem = nullptr);

}  // namespace platform::host
