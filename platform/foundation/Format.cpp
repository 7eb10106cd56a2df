/*
 * Formats a pattern without ever handing it to printf. formatWith copies the literal text and, for
 * each '%', lets readPlaceholder parse flags, width, precision and conversion into a Placeholder.
 * substitute then converts the chosen argument to the conversion's kind (asInteger, asReal,
 * asText) and renders it. Integers go through a small to_chars path when possible, other numbers
 * through snprintf with a directive rebuilt from validated parts, and text is padded by code
 * points. fixedPointText separately gives fixed decimals through to_chars.
 */
#include "platform/foundation/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace platform {

namespace {

// This is the upper bound for width, precision and positional index; it also keeps readCapped's
// running value small, so a long run of digits cannot overflow.
constexpr int kMaxWidthOrPrecision = 1000;

// One placeholder as read from the pattern.
struct Placeholder {
    std::string flags;  // validated: only "-+ 0#"
    int width = -1;
    int precision = -1;
    std::optional<std::size_t> position;  // from "%2$@", zero based
    char conversion = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int readCapped(std::string_view pattern, std::size_t& pos) {
    long value = 0;
    while (pos < pattern.size() && isDigit(pattern[pos])) {
        // Clamping at each step keeps the value at most 1000, so "99999" reads as 1000.
        value = std::min<long>(value * 10 + (pattern[pos] - '0'), kMaxWidthOrPrecision);
        ++pos;
    }
    return static_cast<int>(value);
}

// Reads the placeholder after a '%' at pos; on success pos is past it.
std::optional<Placeholder> readPlaceholder(std::string_view pattern, std::size_t& pos) {
    Placeholder p;
    std::size_t digitsEnd = pos;
    while (digitsEnd < pattern.size() && isDigit(pattern[digitsEnd])) ++digitsEnd;
    // A positional index needs digits, then '$', and a first digit other than '0', so the index
    // read is at least 1 and index - 1 never underflows: "%2$@" selects argument 1.
    if (digitsEnd > pos && digitsEnd < pattern.size() && pattern[digitsEnd] == '$' && pattern[pos] != '0') {
        int index = readCapped(pattern, pos);
        ++pos;  // '$'
        p.position = static_cast<std::size_t>(index - 1);
    }
    while (pos < pattern.size() && std::string_view("-+ 0#").find(pattern[pos]) != std::string_view::npos) {
        // Repeated flags are kept once, so "%--5d" builds the same directive as "%-5d", and "%00d"
        // still counts as the plain "0" flag.
        if (p.flags.find(pattern[pos]) == std::string::npos) p.flags.push_back(pattern[pos]);
        ++pos;
    }
    if (pos < pattern.size() && isDigit(pattern[pos])) p.width = readCapped(pattern, pos);
    if (pos < pattern.size() && pattern[pos] == '.') {
        ++pos;
        p.precision = readCapped(pattern, pos);
    }
    while (pos < pattern.size() && std::string_view("hlqLzjt").find(pattern[pos]) != std::string_view::npos) ++pos;
    if (pos >= pattern.size()) return std::nullopt;
    char c = pattern[pos];
    // Any other conversion character rejects the placeholder, e.g. "%x", which the caller then
    // writes back as it stands.
    if (std::string_view("diufF@s").find(c) == std::string_view::npos) return std::nullopt;
    ++pos;
    p.conversion = c;
    return p;
}

std::string_view skipLeadingSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    return text;
}

// Skips leading whitespace, reads an optional sign, then digits up to the first non-digit: "
// -12abc" gives -12, and "abc" gives 0.
std::int64_t leadingInteger(std::string_view text) {
    text = skipLeadingSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        int digit = c - '0';
        // This tests whether value * 10 + digit would pass the int64 maximum; if it would, the
        // result saturates at the maximum or, for a negative text, at the minimum.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double leadingReal(std::string_view text) {
    text = skipLeadingSpace(text);
    // std::from_chars takes a leading '-' but not '+', so '+' is dropped here. "+2.5x" gives 2.5,
    // and a text with no number, or one out of range, gives 0.0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

std::int64_t truncated(double value) {
    if (std::isnan(value)) return 0;
    // The limit is just under the int64 maximum (about 9.22e18), so the cast after clamping stays
    // in range; infinities clamp to ±9.2e18.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

std::int64_t asInteger(const FormatArg::Storage& arg) {
    if (auto* i = std::get_if<std::int64_t>(&arg)) return *i;
    if (auto* d = std::get_if<double>(&arg)) return truncated(*d);
    return leadingInteger(std::get<std::string>(arg));
}

double asReal(const FormatArg::Storage& arg) {
    if (auto* i = std::get_if<std::int64_t>(&arg)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&arg)) return *d;
    return leadingReal(std::get<std::string>(arg));
}

std::string asText(const FormatArg::Storage& arg) {
    if (auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&arg)) {
        if (std::isnan(*d)) return "nan";
        if (std::isinf(*d)) return *d < 0 ? "-inf" : "inf";
        char buffer[64];
        // to_chars with no format gives the shortest text that reads back to the same double, so
        // 2.5 prints as "2.5" and 3.0 as "3".
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *d);  // shortest exact form
        if (error != std::errc()) return {};
        return std::string(buffer, end);
    }
    return std::get<std::string>(arg);
}

// Only a pattern assembled here from validated flags and numbers reaches snprintf.
template <typename Number>
std::string printNumber(const Placeholder& p, const char* lengthAndConversion, Number value) {
    std::string directive = "%" + p.flags;
    if (p.width >= 0) directive += std::to_string(p.width);
    if (p.precision >= 0) directive += "." + std::to_string(p.precision);
    directive += lengthAndConversion;
    // The first call, with a null buffer, only measures. The second writes into a buffer one byte
    // longer for the terminating NUL, which resize then drops. A size of zero or less gives an
    // empty result. For example, "%+8.2f" is rebuilt from the flag "+", width 8, precision 2 and
    // "f".
    int size = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The common integer forms ("%d", "%li", "%02d") without the C library's
// formatter, which is far larger than what they need; nullopt for the others.
template <typename Integer>
std::optional<std::string> printPlainInteger(const Placeholder& p, Integer value) {
    // Only no flags, or exactly "0", with no precision take this path; "%-5d" or "%.3d" return
    // nullopt and fall back to printNumber.
    const bool zeroPadded = p.flags == "0";
    if (p.precision >= 0 || !(p.flags.empty() || zeroPadded)) {
        return std::nullopt;
    }
    // 24 bytes hold any 64-bit value: at most 20 digits plus a sign.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    std::string text(digits, end);
    const std::size_t width = p.width > 0 ? static_cast<std::size_t>(p.width) : 0;
    if (text.size() < width) {
        const std::size_t signLength = text.front() == '-' ? 1 : 0;
        // Zero padding goes after a minus sign and space padding before it: -42 gives "-0042" with
        // "%05d" and "  -42" with "%5d".
        text.insert(zeroPadded ? signLength : 0, width - text.size(), zeroPadded ? '0' : ' ');
    }
    return text;
}

std::size_t codePointCount(std::string_view text) {
    // This counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per code point
    // in valid UTF-8.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// First `count` code points of a UTF-8 text.
std::string_view firstCodePoints(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut stops at the lead byte of code point count + 1, so it never splits a
            // sequence: "héllo" with count 2 gives "hé", three bytes.
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

std::string printText(const Placeholder& p, std::string text) {
    // Precision cuts only %s; %@ ignores it. Width then pads with spaces by code points, on the
    // right with the '-' flag: "%-4s" of "é" gives "é" followed by three spaces.
    if (p.conversion == 's' && p.precision >= 0) text = std::string(firstCodePoints(text, static_cast<std::size_t>(p.precision)));
    std::size_t length = codePointCount(text);
    if (p.width > 0 && length < static_cast<std::size_t>(p.width)) {
        std::string padding(static_cast<std::size_t>(p.width) - length, ' ');
        text = p.flags.find('-') != std::string::npos ? text + padding : padding + text;
    }
    return text;
}

std::string substitute(const Placeholder& p, const FormatArg::Storage& arg) {
    switch (p.conversion) {
    case 'd':
    case 'i': {
        const auto value = static_cast<long long>(asInteger(arg));
        auto plain = printPlainInteger(p, value);
        return plain ? std::move(*plain) : printNumber(p, "lld", value);
    }
    case 'u': {
        const auto value = static_cast<unsigned long long>(asInteger(arg));
        auto plain = printPlainInteger(p, value);
        return plain ? std::move(*plain) : printNumber(p, "llu", value);
    }
    case 'f':
    // Fixed point always goes through snprintf with the argument read as a double: "%.2f" of the
    // text "3.14159" gives "3.14".
    case 'F': return printNumber(p, "f", asReal(arg));
    default: return printText(p, asText(arg));
    }
}

std::string formatWith(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        std::size_t percent = pattern.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(pos));
            break;
        }
        out.append(pattern.substr(pos, percent - pos));
        pos = percent + 1;
        if (pos < pattern.size() && pattern[pos] == '%') {
            out.push_back('%');
            ++pos;
            continue;
        }
        auto placeholder = readPlaceholder(pattern, pos);
        if (!placeholder) {
            // Not a placeholder we know: keep the '%' and go on after it.
            out.push_back('%');
            // readPlaceholder may have moved pos. Going back to just after the '%' copies the rest
            // of the unknown placeholder as literal text.
            pos = percent + 1;
            continue;
        }
        // Only unnumbered placeholders advance the running index, so "%2$@ %@ %@" with (a, b)
        // gives "b a b".
        std::size_t index = placeholder->position.value_or(next);
        if (!placeholder->position) ++next;
        // An index past the arguments writes nothing, which leaves that placeholder empty in the
        // output.
        if (index < count) out += substitute(*placeholder, args[index].value());
    }
    return out;
}

}  // namespace

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return formatWith(pattern, args.begin(), args.size());
}

std::string format(std::string_view pattern, const std::vector<FormatArg>& args) {
    return formatWith(pattern, args.data(), args.size());
}

std::string fixedPointText(double value, int decimals) {
    char buffer[400];  // the longest finite double with up to 60 decimals
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 60));
    // Decimals are clamped to 0 through 60, so fixedPointText(2.5, 2) gives "2.50"; a failed
    // conversion gives "0".
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace platform
