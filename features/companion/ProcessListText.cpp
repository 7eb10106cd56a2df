/*
 * Turns the raw bytes of the companion's process list into a sorted list of names.
 * decodeProcessList picks the encoding from a leading byte-order mark, then from UTF-8 validity,
 * and otherwise treats each byte as one code point. splitLines cuts the resulting UTF-8 at each
 * newline. processNamesOfList chains the two and orders the lines by their folded text.
 */
#include "features/companion/ProcessListText.h"

#include <algorithm>

#include "platform/foundation/Utf8Scan.h"
#include "platform/ui/TextFolding.h"
#include "platform/ui/Utf8.h"

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    // Reads two bytes per unit, so an odd final byte is never read.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto byte = [&](std::size_t at) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at])); };
        char32_t unit = bigEndian ? (byte(i) << 8) | byte(i + 1) : byte(i) | (byte(i + 1) << 8);
        // A high surrogate followed by a low one combines into one code point and consumes both
        // units, e.g. D83D DE00 gives 0x1F600; an unpaired surrogate of either kind falls through
        // to U+FFFD below.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = bigEndian ? (byte(i + 2) << 8) | byte(i + 3) : byte(i + 2) | (byte(i + 3) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        platform::ui::appendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : unit);
    }
    return text;
}

std::string decodeProcessList(std::string_view bytes) {
    if (startsWith(bytes, "\xFF\xFE")) return decodeUtf16(bytes.substr(2), false);
    if (startsWith(bytes, "\xFE\xFF")) return decodeUtf16(bytes.substr(2), true);
    if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (platform::isValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    for (const char byte : bytes) {
        // Each byte becomes the code point of the same value, so 0xE9 becomes U+00E9, written as
        // two UTF-8 bytes.
        platform::ui::appendUtf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The text after the last newline is always kept, so empty input or a trailing newline yields
    // one empty name; a carriage return before a newline stays in the name.
    names.push_back(text.substr(start));
    return names;
}

}  // namespace

std::vector<std::string> processNamesOfList(std::string_view bytes) {
    std::vector<std::string> names = splitLines(decodeProcessList(bytes));
    // The stable sort keeps names that fold alike in file order; each comparison folds both
    // strings anew.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::ui::foldText(a, true, false) < platform::ui::foldText(b, true, false);
    });
    return names;
}
