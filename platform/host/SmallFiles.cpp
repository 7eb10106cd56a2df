/*
 * Small helpers for one-value system files: trimming text, reading a bounded file, parsing a whole
 * integer, and placing absolute paths below a substitute root.
 */
#include "platform/host/SmallFiles.h"

#include <charconv>

#include "platform/foundation/Files.h"

namespace platform::host {

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    // For example, " 42\n" gives "42", and a text of only blanks gives an empty view.
    return text.substr(first, last - first + 1);
}

std::optional<std::string> readTrimmed(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto content = files::readFile(path, maxBytes);
    if (!content) {
        return std::nullopt;
    }
    return std::string(trim(*content));
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trim(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three cases give nullopt: an error such as overflow or no digits, leftover text such as
    // "12abc", or an empty text after trimming.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> readInteger(const std::filesystem::path& path) {
    const auto text = readTrimmed(path);
    return text ? parseInteger(*text) : std::nullopt;
}

std::filesystem::path under(const std::filesystem::path& root, std::string_view absolutePath) {
    // Leading slashes are stripped because joining root with an absolute path would drop the root.
    // For example, under("/tmp/fake", "/proc/stat") gives "/tmp/fake/proc/stat".
    while (absolutePath.starts_with('/')) {
        absolutePath.remove_prefix(1);
    }
    return root / absolutePath;
}

}  // namespace platform::host
