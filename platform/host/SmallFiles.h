#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// Readers for the one-value files of /sys and /proc.

// The file's text without surrounding blanks and line ends; nullopt when
// unreadable or longer than maxBytes.
std::optional<std::string> readTrimmed(const std::filesystem::path& path, std::size_t maxBytes = 4096);
// The file's text as a whole decimal number; nullopt when it is not one.
std::optional<std::int64_t> readInteger(const std::filesystem::path& path);
// A whole decimal number filling the text (after trimming); nullopt otherwise.
std::optional<std::int64_t> parseInteger(std::string_view text);
std::string_view trim(std::string_view text);

// A path below the root folder that stands in for "/", so fixtures can
// replace the machine's files: under("/tmp/fake", "/proc/stat").
std::filesystem::path under(const std::filesystem::path& root, std::string_view absolutePath);

}  // namespace platform::host
