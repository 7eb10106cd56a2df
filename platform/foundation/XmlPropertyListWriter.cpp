/*
 * Serializes a Value tree as XML property list text, or measures how long that text would be
 * without building it. estimatedLength sizes one reservation up front. XmlWriter then walks the
 * tree recursively, emitting tab-indented elements and keeping a running byte count that it checks
 * against a limit. The same writer has two modes: with a string it appends text, and with null it
 * only counts, which the length functions use with an unbounded limit. Strings and keys must pass
 * isXmlText, and nesting must stay within kMaxPropertyListDepth, or the whole write fails.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlPropertyList.h"
#include "platform/foundation/Utf8Scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {


// Fixed prologue written before the root element at depth 0, closed by the footer; both count
// toward the limit.
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kFooter = "</plist>\n";

// Base64 lines narrow as the indentation grows, which stops growing at 8 tabs.
constexpr std::size_t kMaxDataIndent = 8;
// Digits per data line at no indent. Each tab takes eight of them, so at the indent cap of 8 a
// line holds 76 - 64 = 12 digits.
constexpr std::size_t kDataLineWidth = 76;

// Roughly the length of the XML form, so the text is allocated once: growing
// a buffer of this size step by step costs more than writing it.
std::size_t estimatedLength(const Value& value, std::size_t indent) {
    constexpr std::size_t kTags = 24;
    if (indent >= kMaxPropertyListDepth) return 0;  // too deep to be written at all
    switch (value.kind()) {
        case Value::Kind::String: return indent + kTags + value.size() * 9 / 8;
        case Value::Kind::Data: {
            // Base64 gives four digits per three bytes plus a padded tail group; e.g. 10 bytes
            // give 10 / 3 * 4 + 4 = 16.
            std::size_t text = value.asData()->size() / 3 * 4 + 4;
            return 3 * indent + kTags + text + text / 12 * (indent + 1);
        }
        case Value::Kind::Array: {
            std::size_t length = 2 * (indent + 10);
            for (const Value& item : *value.asArray()) length += estimatedLength(item, indent + 1);
            return length;
        }
        case Value::Kind::Dictionary: {
            std::size_t length = 2 * (indent + 10);
            for (const auto& [key, item] : *value.asDictionary()) {
                // Each entry adds a key line besides its value, which sits one level deeper.
                length += indent + 13 + key.size() * 9 / 8 + estimatedLength(item, indent + 1);
            }
            return length;
        }
        default: return indent + kTags + 24;
    }
}

// Writes into out, or only counts what it would write when out is null. It
// stops once the text grows past the limit, so a value too large to be stored
// never costs more than the limit (and one text) in memory.
class XmlWriter {
public:
    // A null out puts the writer in counting mode; the limit should then be the maximum size_t so
    // it never reports too long.
    XmlWriter(std::string* out, std::size_t limit) : out_(out), limit_(limit) {}

    // False when the value, or any item of it, null or not, is nested deeper
    // than kMaxPropertyListDepth, and when the text grew past the limit.
    bool write(const Value& value, std::size_t indent) {
        // Checked on entry to every value, so once the count passes the limit the rest of the tree
        // is abandoned rather than only left unstored.
        if (indent + 1 > kMaxPropertyListDepth || tooLong()) return false;
        switch (value.kind()) {
            // Null writes nothing and succeeds, so a null array item simply vanishes from the
            // text.
            case Value::Kind::Null: return true;
            case Value::Kind::Bool:
                line(indent, *value.asBool() ? "<true/>" : "<false/>");
                return true;
            case Value::Kind::Integer: {
                char buffer[24];
                auto end = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger()).ptr;
                element(indent, "integer", std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
                return true;
            }
            case Value::Kind::Real: writeReal(*value.asReal(), indent); return true;
            case Value::Kind::String: {
                tabs(indent);
                put("<string>");
                // Text XML cannot carry fails the whole write; the opening tag already put stays
                // in the buffer, which the caller then discards.
                if (!escaped(*value.stringPointer())) return false;
                put("</string>\n");
                return true;
            }
            case Value::Kind::Data: writeData(*value.asData(), indent); return true;
            case Value::Kind::Date: writeDate(value.asDate()->seconds, indent); return true;
            case Value::Kind::Array: {
                const Value::Array& items = *value.asArray();
                // A non-empty container needs room for its items one level deeper, checked even
                // when every item is null.
                if (!items.empty() && indent + 2 > kMaxPropertyListDepth) return false;
                // An empty container and one holding only nulls both print the self-closing form,
                // since nulls print nothing.
                if (std::all_of(items.begin(), items.end(), [](const Value& item) { return item.isNull(); })) {
                    line(indent, "<array/>");
                    return true;
                }
                line(indent, "<array>");
                for (const Value& item : items) {
                    if (!write(item, indent + 1)) return false;
                }
                line(indent, "</array>");
                return true;
            }
            case Value::Kind::Dictionary: {
                const Value::Dictionary& entries = *value.asDictionary();
                if (!entries.empty() && indent + 2 > kMaxPropertyListDepth) return false;
                if (std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.second.isNull(); })) {
                    line(indent, "<dict/>");
                    return true;
                }
                line(indent, "<dict>");
                for (const auto& [key, item] : entries) {
                    // Null entries drop out together with their key, so no key is left without a
                    // value.
                    if (item.isNull()) continue;
                    if (!writeKey(key, indent + 1) || !write(item, indent + 1)) return false;
                }
                line(indent, "</dict>");
                return true;
            }
        }
        return true;
    }

    bool writeKey(std::string_view key, std::size_t indent) {
        tabs(indent);
        put("<key>");
        if (!escaped(key)) return false;
        put("</key>\n");
        return true;
    }

    // The length grows even past the limit, so tooLong stays true once it is. The piece that
    // crosses the limit is not appended, and neither is anything after it.
    void put(std::string_view text) {
        length_ += text.size();
        if (out_ && !tooLong()) out_->append(text);
    }

    // Strictly greater: text of exactly limit bytes still fits.
    bool tooLong() const { return length_ > limit_; }
    std::size_t length() const { return length_; }

private:
    void put(char c) { put(std::string_view(&c, 1)); }

    void tabs(std::size_t count) {
        length_ += count;
        if (out_ && !tooLong()) out_->append(count, '\t');
    }

    void line(std::size_t indent, std::string_view text) {
        tabs(indent);
        put(text);
        put('\n');
    }

    void element(std::size_t indent, std::string_view name, std::string_view text) {
        tabs(indent);
        put("<");
        put(name);
        put(">");
        put(text);
        put("</");
        put(name);
        put(">\n");
    }

    // False for text XML cannot carry, which is never cut to fit. A carriage
    // return is a reference: a reader turns a raw one into a line feed.
    bool escaped(std::string_view text) {
        // Validated before anything is put, so a failing text adds none of its own bytes.
        if (!isXmlText(text)) return false;
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::string_view entity;
            switch (text[i]) {
                case '&': entity = "&amp;"; break;
                case '<': entity = "&lt;"; break;
                case '>': entity = "&gt;"; break;
                case '\r': entity = "&#13;"; break;
                default: continue;
            }
            // Flushes the plain run before each entity, so text is appended in whole slices rather
            // than byte by byte. Quotes stay raw because they only need escaping inside
            // attributes.
            put(text.substr(start, i - start));
            put(entity);
            start = i + 1;
        }
        put(text.substr(start));
        return true;
    }

    void writeReal(double number, std::size_t indent) {
        // Zero, NaN and infinities get fixed spellings; both signs of zero compare equal here and
        // print as 0.0.
        if (number == 0.0) return element(indent, "real", "0.0");
        if (std::isnan(number)) return element(indent, "real", "nan");
        if (std::isinf(number)) return element(indent, "real", number > 0 ? "+infinity" : "-infinity");
        char buffer[32];
        // Seventeen significant digits let any double be read back exactly; e.g. 0.1 prints as
        // 0.10000000000000001.
        auto end = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 17).ptr;
        element(indent, "real", std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }

    void writeData(const Value::Data& bytes, std::size_t indent) {
        static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        line(indent, "<data>");
        // Lines indent like the element but stop deepening at kMaxDataIndent, so width never drops
        // below 12.
        std::size_t lineIndent = std::min(indent, kMaxDataIndent);
        std::size_t width = kDataLineWidth - 8 * lineIndent;
        std::size_t column = 0;
        // Emits one base64 digit, opening a line with tabs and breaking it once width digits are
        // on it; e.g. at indent 2 each line holds 60 digits.
        auto digit = [&](char c) {
            if (column == 0) tabs(lineIndent);
            put(c);
            if (++column == width) {
                put('\n');
                column = 0;
            }
        };
        std::size_t i = 0;
        for (; i + 3 <= bytes.size(); i += 3) {
            std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
            digit(kAlphabet[(group >> 18) & 63]);
            digit(kAlphabet[(group >> 12) & 63]);
            digit(kAlphabet[(group >> 6) & 63]);
            digit(kAlphabet[group & 63]);
        }
        // One leftover byte gives two digits and ==, and two leftover bytes give three digits and
        // =.
        if (i < bytes.size()) {
            bool two = i + 1 < bytes.size();
            std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (two ? std::uint32_t{bytes[i + 1]} << 8 : 0);
            digit(kAlphabet[(group >> 18) & 63]);
            digit(kAlphabet[(group >> 12) & 63]);
            digit(two ? kAlphabet[(group >> 6) & 63] : '=');
            digit('=');
        }
        // Ends a partly filled last line; a full one has already broken.
        if (column != 0) put('\n');
        line(indent, "</data>");
    }

    // Whole seconds from 2001 within the int32 range, rounded toward 2001.
    void writeDate(double unixSeconds, std::size_t indent) {
        double since2001 = unixSeconds - kSecondsFrom1970To2001;
        double whole = std::floor(since2001);
        std::int64_t seconds = std::numeric_limits<std::int32_t>::max();
        // A NaN date writes 2001 itself, and anything at or above the int32 maximum stays at that
        // maximum.
        if (std::isnan(whole)) {
            seconds = 0;
        } else if (whole < std::numeric_limits<std::int32_t>::min()) {
            seconds = std::numeric_limits<std::int32_t>::min();
        } else if (whole < std::numeric_limits<std::int32_t>::max()) {
            seconds = static_cast<std::int64_t>(whole);
            // floor moves a negative time away from 2001, so a real fraction moves it one second
            // back toward 2001; e.g. -2.5 floors to -3 and becomes -2. A fraction under half a
            // microsecond counts as none.
            long micros = std::lround((since2001 - whole) * 1e6);
            if (seconds < 0 && micros > 0 && micros < 1000000) ++seconds;
        }
        std::int64_t unix = seconds + static_cast<std::int64_t>(kSecondsFrom1970To2001);
        // Floor division, so times before 1970 fall on the previous day with a positive second of
        // day; e.g. unix -1 gives day -1 and second 86399.
        std::int64_t days = unix >= 0 ? unix / 86400 : -((-unix + 86399) / 86400);
        std::int64_t secondOfDay = unix - days * 86400;
        // Civil date from days since 1970-01-01 (proleptic Gregorian).
        std::int64_t z = days + 719468;
        std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        std::int64_t dayOfEra = z - era * 146097;
        std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // mp counts months from March, which puts the leap day at the end of the year. Months 10
        // and 11 become January and February of the following year, hence the +1 to year.
        std::int64_t mp = (5 * dayOfYear + 2) / 153;
        std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
        std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
        std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        // Years stay within four digits: seconds are clamped to the int32 range.
        char text[] = "0000-00-00T00:00:00Z";
        // Writes number right-aligned and zero-filled into digits places of the template.
        auto put = [&](std::size_t at, std::int64_t number, int digits) {
            for (int i = digits - 1; i >= 0; --i, number /= 10) text[at + i] = static_cast<char>('0' + number % 10);
        };
        put(0, year, 4);
        put(5, month, 2);
        put(8, day, 2);
        put(11, secondOfDay / 3600, 2);
        put(14, secondOfDay / 60 % 60, 2);
        put(17, secondOfDay % 60, 2);
        element(indent, "date", std::string_view(text, sizeof text - 1));
    }

    std::string* out_;
    std::size_t limit_;
    std::size_t length_ = 0;
};

}  // namespace

// Accepts only well-formed UTF-8 whose every character XML 1.0 allows: tab, line feed, carriage
// return, and everything from space up except surrogates and U+FFFE/U+FFFF. An empty text passes.
bool isXmlText(std::string_view text) {
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t length = utf8SequenceAt(text, &c);
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
                             (c >= 0xE000 && c < 0xFFFE) || c >= 0x10000;
        if (length == 0 || !allowed) return false;
        text.remove_prefix(length);
    }
    return true;
}

// Checks strings, dictionary keys and nested containers with isXmlText; other kinds always pass.
// Depth is not checked here, so true does not promise that a write succeeds.
bool holdsOnlyXmlText(const Value& value) {
    if (const auto* text = value.stringPointer()) return isXmlText(*text);
    if (const auto* items = value.asArray()) {
        return std::all_of(items->begin(), items->end(), [](const Value& item) { return holdsOnlyXmlText(item); });
    }
    if (const auto* entries = value.asDictionary()) {
        return std::all_of(entries->begin(), entries->end(), [](const auto& entry) {
            return isXmlText(entry.first) && holdsOnlyXmlText(entry.second);
        });
    }
    return true;
}

// Returns the full document, or empty for a null value, text XML cannot carry, nesting too deep,
// or a result longer than limit. Only the last case sets *tooLong.
std::string writeXmlPropertyList(const Value& value, std::size_t limit, bool* tooLong) {
    if (tooLong) *tooLong = false;
    if (value.isNull()) return {};
    std::string out;
    // The reservation is capped at limit, so a huge value never reserves more than could be kept.
    out.reserve(std::min(kHeader.size() + estimatedLength(value, 0) + kFooter.size(), limit));
    XmlWriter writer(&out, limit);
    writer.put(kHeader);
    const bool written = writer.write(value, 0);
    // The footer is counted before the check so the limit covers the whole document.
    writer.put(kFooter);
    if (writer.tooLong()) {
        if (tooLong) *tooLong = true;
        return {};
    }
    if (!written) return {};
    return out;
}

// Counts bytes without storing them. At depth 0 the count includes the prologue and footer; at any
// other depth it covers only the value's element indented that far. Zero means null or unwritable.
std::size_t xmlPropertyListLength(const Value& value, std::size_t depth) {
    if (value.isNull()) return 0;
    XmlWriter counter(nullptr, std::numeric_limits<std::size_t>::max());
    if (depth == 0) counter.put(kHeader);
    if (!counter.write(value, depth)) return 0;
    if (depth == 0) counter.put(kFooter);
    return counter.length();
}

// Bytes of a key line plus its value at that depth; zero for a null value or when either cannot be
// written.
std::size_t xmlDictionaryEntryLength(std::string_view key, const Value& value, std::size_t depth) {
    if (value.isNull()) return 0;
    XmlWriter counter(nullptr, std::numeric_limits<std::size_t>::max());
    if (!counter.writeKey(key, depth) || !counter.write(value, depth)) return 0;
    return counter.length();
}

}  // namespace platform
