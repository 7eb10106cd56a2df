#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

// The table of user-visible texts: `"key" = "text";` entries with the escapes
// \" \\ \n \t \r \U#### (UTF-16 units, surrogate pairs joined), // and /* */
// comments, UTF-8 (a leading byte-order mark is skipped). `"key";` alone maps
// the key to itself. A quoted text ends on its own line (line breaks are
// written \n). A malformed entry is skipped up to the end of the line it
// starts on; the rest of the table still loads.
class StringsTable {
public:
    StringsTable() = default;

    // nullopt when the text is not UTF-8. Skipped lines are described in
    // *problems when given.
    static std::optional<StringsTable> parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads a file (at most maxFileBytes); problems and an unreadable file are
    // logged, and give what could be read (possibly an empty table).
    static StringsTable load(const std::filesystem::path& path, Log& log);

    // The text for a key; the key itself when missing.
    std::string localized(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    void set(std::string key, std::string text);

    static constexpr std::size_t maxFileBytes = 4u << 20;

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace platform
