/*
 * Follows @import rules from a set of style sheets to every file they pull in. importedStyleSheets
 * seeds one seen set with the starting sheets and runs gather on each. gather reads a sheet
 * through sheetText, takes its file imports from importsOf, and recurses into each new one depth
 * first, so a sheet is listed before what it imports. importsOf drops comments, cuts each rule at
 * its ';' and lets importedAddress pick out the address. Reading stops at kMaxDepth levels and
 * skips sheets larger than kMaxSheet.
 */
#include "platform/host/gtk/StyleSheetImports.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace platform::host::gtk {

namespace {

namespace fs = std::filesystem;

// A theme's sheet is some hundred kilobytes; much more is no sheet.
constexpr std::size_t kMaxSheet = 4 * 1024 * 1024;
// Imports nested deeper than this are a loop or a fault of the theme.
constexpr int kMaxDepth = 8;

std::string_view trimmedRule(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<std::string> sheetText(const fs::path& file) {
    std::error_code error;
    // A missing or non-regular file, one over kMaxSheet, or one whose size can't be read gives
    // nothing; error is tested after file_size, so a failed size read counts too.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxSheet || error) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files the sheet imports itself.
std::vector<fs::path> importsOf(const std::string& sheet, const fs::path& file) {
    std::vector<fs::path> files;
    const std::string text = withoutCssComments(sheet);
    // Comments are removed first, so a commented-out rule is not followed; searching again from at
    // + 1 finds each later rule.
    for (std::size_t at = text.find("@import"); at != std::string::npos; at = text.find("@import", at + 1)) {
        const std::size_t start = at + std::char_traits<char>::length("@import");
        const std::size_t end = text.find(';', start);
        std::string address =
            importedAddress(std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
        if (address.starts_with("file://")) address.erase(0, 7);
        if (address.empty() || address.find("://") != std::string::npos) continue;
        const fs::path named(address);
        // A relative address is taken from the importing sheet's folder and normalised:
        // /t/gtk-3.0/gtk.css importing ../common/a.css gives /t/common/a.css, so two spellings of
        // one file meet in seen.
        files.push_back((named.is_absolute() ? named : file.parent_path() / named).lexically_normal());
    }
    return files;
}

void gather(const fs::path& sheet, int depth, std::set<fs::path>& seen, std::vector<fs::path>& found) {
    if (depth >= kMaxDepth) return;
    const auto text = sheetText(sheet);
    if (!text) return;
    for (const auto& imported : importsOf(*text, sheet)) {
        // A file already seen, a starting sheet included, is skipped; this lists each file once
        // and ends import loops.
        if (!seen.insert(imported).second) continue;
        found.push_back(imported);
        gather(imported, depth + 1, seen, found);
    }
}

}  // namespace

std::string withoutCssComments(const std::string& sheet) {
    std::string text;
    text.reserve(sheet.size());
    for (std::size_t at = 0; at < sheet.size();) {
        if (sheet.compare(at, 2, "/*") == 0) {
            const std::size_t end = sheet.find("*/", at + 2);
            if (end == std::string::npos) break;
            at = end + 2;
            text.push_back(' ');
            continue;
        }
        text.push_back(sheet[at++]);
    }
    return text;
}

std::string importedAddress(std::string_view rule) {
    rule = trimmedRule(rule);
    // The "url(" test lowers only the rule's letters, so "URL(" and "Url(" match too. For ` url(
    // "a.css" ) screen`, the text up to ')' is trimmed to the quoted form, which then gives a.css.
    if (rule.size() >= 4 && std::equal(rule.begin(), rule.begin() + 4, "url(", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
        const std::size_t close = rule.find(')');
        rule = trimmedRule(rule.substr(4, close == std::string_view::npos ? std::string_view::npos : close - 4));
    }
    if (!rule.empty() && (rule.front() == '"' || rule.front() == '\'')) {
        const std::size_t close = rule.find(rule.front(), 1);
        // An opening quote with no closing one gives an empty address.
        if (close == std::string_view::npos) return {};
        return std::string(rule.substr(1, close - 1));
    }
    // An unquoted address ends at the first blank or ';'.
    const std::size_t space = rule.find_first_of(" \t\n;");
    return std::string(rule.substr(0, space));
}

std::vector<fs::path> importedStyleSheets(const std::vector<fs::path>& sheets) {
    // Seeding seen with the starting sheets keeps them out of the result, even when they import
    // one another.
    std::set<fs::path> seen(sheets.begin(), sheets.end());
    std::vector<fs::path> found;
    for (const auto& sheet : sheets) gather(sheet, 0, seen, found);
    return found;
}

}  // namespace platform::host::gtk
