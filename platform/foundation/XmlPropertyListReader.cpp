/*
 * Parses the XML property-list form into a Value in one forward pass, without building a document
 * tree. XmlReader keeps a single cursor into the input. readDocument skips the prolog and finds
 * the root, then readValue dispatches on each element name to readArray, readDictionary or the
 * scalar converters at the top of the file, recursing with a depth counted from 1 at the root. Any
 * markup a property list cannot hold ends the pass with nothing, and run turns that into an error
 * text. Element text is viewed in place when it holds no markup and is copied into a scratch
 * buffer only when entities, comments or CDATA need handling.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlPropertyList.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

// This is XML's whitespace set. Unlike the blanks Value skips, form feed and vertical tab do not
// count as spaces here.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmedFront(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimmed(std::string_view text) {
    text = trimmedFront(text);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Integers are read leniently as files have always been read here: a leading
// minus negates, 0x and 0 prefixes give hexadecimal and octal, trailing text is
// ignored, and values beyond 64 bits saturate before the sign wraps them.
std::int64_t integerFrom(std::string_view text) {
    text = trimmedFront(text);
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::uint64_t number = 0;
    // from_chars handles at most 19 digits with no leading zero, since 19 decimal digits always
    // fit in 64 unsigned bits. A leading 0 has to reach strtoull so that base 0 reads it as octal:
    // "010" gives 8 and "0x10" gives 16.
    bool plainDecimal = !text.empty() && text.size() <= 19 && (text.front() != '0' || text.size() == 1) &&
                        text.find_first_not_of("0123456789") == std::string_view::npos;
    if (plainDecimal) {
        std::from_chars(text.data(), text.data() + text.size(), number);
    } else {
        std::string copy(text);
        // strtoull stops at the first character that is not a digit of the detected base, and
        // answers ULLONG_MAX when the number overflows. With a null end pointer, the trailing text
        // is simply not looked at.
        number = std::strtoull(copy.c_str(), nullptr, 0);
    }
    // The negation happens in unsigned arithmetic, which wraps modulo 2^64, and the cast back then
    // gives the negative number. For "-5", the number is 5, 0 - 5 is 2^64 - 5, and that casts to
    // -5.
    return static_cast<std::int64_t>(negative ? 0 - number : number);
}

double realFrom(std::string_view text) {
    text = trimmedFront(text);
    double number = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, status] = std::from_chars(text.data(), end, number);
    // The from_chars result is used only when the whole text, apart from trailing spaces, was the
    // number.
    if (status == std::errc() && trimmed(std::string_view(stop, static_cast<std::size_t>(end - stop))).empty()) {
        return number;
    }
    // Hexadecimal forms, a leading plus, out-of-range values and trailing text.
    std::string copy(text);
    // strtod reads as much of a number as it finds and answers 0 when there is none. Values out of
    // range come back as HUGE_VAL with their sign.
    return std::strtod(copy.c_str(), nullptr);
}

// Days from 1970-01-01 to a proleptic Gregorian date; day may run past the month.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the year before. 2001-02-10 is treated as the twelfth month of 2000.
    year -= month <= 2 ? 1 : 0;
    // This is floor(year / 400). The subtraction makes negative years round down, since integer
    // division truncates toward zero.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // With m running from 0 for March to 11 for February, (153 * m + 2) / 5 counts the days before
    // month m. For June, m = 3 and (459 + 2) / 5 = 92, which is the 31 + 30 + 31 days of March to
    // May.
    std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    // An era of 400 years is 146097 days, that is 400 * 365 plus 97 leap days. Here yearOfEra / 4
    // - yearOfEra / 100 counts the leap days already passed within the era.
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // In this scheme, 1970-01-01 is day 719468: era 4 gives 584388, plus 135080 days into the era.
    // Subtracting it puts the epoch at 0.
    return era * 146097 + dayOfEra - 719468;
}

// Dates in the form 2001-01-01T00:00:00Z. Texts too short or too long to be a
// date give the Unix epoch; other forms keep whatever leading fields they have.
Date dateFrom(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 11 || text.size() > 31) return Date{0};
    // Answers -1 for a non-digit or for a number outside [low, high]. Day 31 passes in every month
    // and daysFromCivil carries the excess over, so 2001-02-31 reads as 2001-03-03.
    auto field = [&](std::size_t at, std::size_t length, int low, int high) {
        int number = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            number = number * 10 + (text[i] - '0');
        }
        return number >= low && number <= high ? number : -1;
    };
    if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
        text[16] == ':' && text[19] == 'Z') {
        int year = field(0, 4, 0, 9999);
        int month = field(5, 2, 1, 12);
        int day = field(8, 2, 1, 31);
        int hour = field(11, 2, 0, 23);
        int minute = field(14, 2, 0, 59);
        int second = field(17, 2, 0, 59);
        if (year >= 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0) {
            std::int64_t days = daysFromCivil(year, month, day);
            // For 2001-01-01T00:00:00Z this is 11323 days, so 978307200 seconds.
            return Date{static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second)};
        }
    }
    // Any other form goes to the POSIX strptime, which fills fields as far as the text matches the
    // format. timegm then reads those fields as UTC. Fields strptime did not reach keep the zeros
    // from the value-initialized tm.
    std::string copy(text);
    std::tm fields{};
    ::strptime(copy.c_str(), "%Y-%m-%dT%H:%M:%SZ", &fields);
    return Date{static_cast<double>(::timegm(&fields))};
}

// Base64, skipping whitespace and any character outside the alphabet; an
// incomplete final group is dropped.
Value::Data dataFrom(std::string_view text) {
    constexpr int kPad = 64;
    auto sextet = [](char c) {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        if (c == '=') return kPad;
        return -1;
    };
    Value::Data bytes;
    // Three bytes per four characters is an upper bound, since skipped characters and padding only
    // shorten the output.
    bytes.reserve(text.size() / 4 * 3);
    int group[4];
    int filled = 0;
    for (char c : text) {
        int value = sextet(c);
        if (value < 0) continue;
        group[filled++] = value;
        if (filled < 4) continue;
        filled = 0;
        // A group whose first or second character is padding gives no bytes. Padding in the third
        // place drops the group's last two bytes, and padding in the fourth drops the last one.
        // For example, "TWE=" gives the two bytes 0x4D and 0x61.
        if (group[0] == kPad || group[1] == kPad) continue;
        bytes.push_back(static_cast<std::uint8_t>((group[0] << 2) | (group[1] >> 4)));
        if (group[2] == kPad) continue;
        bytes.push_back(static_cast<std::uint8_t>(((group[1] & 15) << 4) | (group[2] >> 2)));
        if (group[3] == kPad) continue;
        bytes.push_back(static_cast<std::uint8_t>(((group[2] & 3) << 6) | group[3]));
    }
    return bytes;
}

int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Callers pass at most 0x10FFFF, so the four-byte form is the largest needed. For example, 0xE9
// gives C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// name is a view into the reader's input, so a StartTag is only usable while that text lives.
struct StartTag {
    std::string_view name;
    bool empty = false;  // <name/>
};

// A single pass over the text. Markup that cannot belong to a property list
// ends the reading with nothing; so does a value nested deeper than
// kMaxPropertyListDepth, which also bounds the recursion.
class XmlReader {
public:
    // Holds a view, not a copy, so the text must outlive the reader, as it does inside
    // readXmlPropertyList.
    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    std::optional<Value> run(std::string* error) {
        auto value = readDocument();
        // tooDeep_ selects between the two messages; every other failure reports the general one.
        if (!value && error) *error = tooDeep_ ? "property list nested too deeply" : "not a valid property list";
        return value;
    }

private:
    // What skipGap found at the cursor: the start of a child element, an end tag, or something
    // that cannot stand between elements (text, the end of input, an unclosed comment).
    enum class Gap { Element, EndTag, Bad };

    bool atEnd() const { return at_ >= xml_.size(); }

    // substr clamps the length at the end of the text, so a prefix that runs past the end does not
    // match.
    bool startsWith(std::string_view prefix) const { return xml_.substr(at_, prefix.size()) == prefix; }

    bool skipPast(std::string_view end) {
        std::size_t found = xml_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    void skipSpace() {
        while (!atEnd() && isSpace(xml_[at_])) ++at_;
    }

    // Whitespace, comments and processing instructions between elements.
    Gap skipGap() {
        for (;;) {
            skipSpace();
            // Non-blank text between elements lands here, which is why stray characters inside an
            // array or dict make the whole read fail.
            if (atEnd() || xml_[at_] != '<') return Gap::Bad;
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return Gap::Bad;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return Gap::Bad;
            } else {
                return startsWith("</") ? Gap::EndTag : Gap::Element;
            }
        }
    }

    // The XML declaration, comments and a document type (with any internal subset).
    bool skipProlog() {
        for (;;) {
            skipSpace();
            // Requiring a space after "<?xml" sends a processing instruction whose name merely
            // starts with xml, such as <?xml-stylesheet, down the general "<?" branch.
            if (startsWith("<?xml") && at_ + 5 < xml_.size() && isSpace(xml_[at_ + 5])) {
                if (!skipXmlDeclaration()) return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<!")) {
                // Any other "<!" must open a DOCTYPE; skipDocumentType refuses everything else.
                if (!skipDocumentType()) return false;
            } else {
                return true;
            }
        }
    }

    // <?xml ...?>, where a "?>" inside quotes does not end the declaration.
    bool skipXmlDeclaration() {
        // Starts just past "<?xml". A quote jumps to its matching quote, and the loop's ++at_ then
        // steps over it. A missing partner leaves at_ at npos and fails.
        for (at_ += 5; !atEnd(); ++at_) {
            char c = xml_[at_];
            if (c == '"' || c == '\'') {
                at_ = xml_.find(c, at_ + 1);
                if (at_ == std::string_view::npos) return false;
            } else if (startsWith("?>")) {
                at_ += 2;
                return true;
            }
        }
        return false;
    }

    // <!DOCTYPE name ... [internal subset]>, with quoted literals taken whole.
    bool skipDocumentType() {
        if (!startsWith("<!DOCTYPE")) return false;
        // Skips the nine characters of "<!DOCTYPE". A bracketed internal subset is jumped over
        // whole, so a '>' inside it does not end the declaration.
        for (at_ += 9; !atEnd(); ++at_) {
            char c = xml_[at_];
            if (c == '>') {
                ++at_;
                return true;
            }
            std::size_t end = std::string_view::npos;
            if (c == '"' || c == '\'') {
                end = xml_.find(c, at_ + 1);
            } else if (c == '[') {
                end = xml_.find(']', at_ + 1);
            } else {
                continue;
            }
            if (end == std::string_view::npos) return false;
            at_ = end;
        }
        return false;
    }

    bool readStartTag(StartTag& tag) {
        // The cursor sits on '<'. The name runs up to whitespace, '/' or '>'.
        std::size_t begin = ++at_;
        while (!atEnd() && !isSpace(xml_[at_]) && xml_[at_] != '/' && xml_[at_] != '>') ++at_;
        tag.name = xml_.substr(begin, at_ - begin);
        if (tag.name.empty()) return false;
        for (;;) {
            skipSpace();
            if (atEnd()) return false;
            char c = xml_[at_];
            if (c == '>') {
                ++at_;
                tag.empty = false;
                return true;
            }
            if (c == '/') {
                if (!startsWith("/>")) return false;
                at_ += 2;
                tag.empty = true;
                return true;
            }
            // An attribute: none matters to a property list.
            while (!atEnd() && !isSpace(xml_[at_]) && xml_[at_] != '=' && xml_[at_] != '>' && xml_[at_] != '/') {
                ++at_;
            }
            skipSpace();
            if (atEnd() || xml_[at_] != '=') continue;
            ++at_;
            skipSpace();
            if (atEnd()) return false;
            char quote = xml_[at_];
            if (quote == '"' || quote == '\'') {
                std::size_t close = xml_.find(quote, at_ + 1);
                if (close == std::string_view::npos) return false;
                at_ = close + 1;
            } else {
                while (!atEnd() && !isSpace(xml_[at_]) && xml_[at_] != '>') ++at_;
            }
        }
    }

    // At "</": the end tag of name. After the name, a text element allows only
    // whitespace; a container allows anything but markup.
    bool readEndTag(std::string_view name, bool ofText) {
        at_ += 2;
        std::size_t begin = at_;
        while (!atEnd() && !isSpace(xml_[at_]) && xml_[at_] != '>') ++at_;
        if (xml_.substr(begin, at_ - begin) != name) return false;
        // The name must match exactly. After it, everything up to the next '<' or '>' is examined,
        // and a '<' before any '>' means the tag is never closed.
        std::size_t close = xml_.find_first_of("<>", at_);
        if (close == std::string_view::npos || xml_[close] != '>') return false;
        if (ofText && !trimmed(xml_.substr(at_, close - at_)).empty()) return false;
        at_ = close + 1;
        return true;
    }

    // At '&': one entity reference, decoded onto out.
    bool readEntity(std::string& out) {
        std::size_t begin = ++at_;
        if (!atEnd() && xml_[at_] == '#') {
            ++at_;
            bool hex = !atEnd() && (xml_[at_] == 'x' || xml_[at_] == 'X');
            if (hex) ++at_;
            std::uint32_t code = 0;
            std::size_t digits = at_;
            for (; !atEnd(); ++at_) {
                int digit = digitValue(xml_[at_], hex);
                if (digit < 0) break;
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
                // The value is checked after every digit, so it stays at most 0x10FFFF before the
                // next multiply and cannot overflow 32 bits. &#65; and &#x41; both append the byte
                // 0x41.
                if (code > 0x10FFFF) return false;
            }
            // A reference needs at least one digit, a closing ';' and a nonzero value.
            if (at_ == digits || atEnd() || xml_[at_] != ';' || code == 0) return false;
            ++at_;
            appendUtf8(out, code);
            return true;
        }
        // A named reference runs to the next ';' and is known by how it starts.
        std::size_t close = xml_.find_first_of(";<", begin);
        if (close == std::string_view::npos || xml_[close] != ';') return false;
        std::string_view name = xml_.substr(begin, close - begin);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [prefix, character] : kNamed) {
            if (name.substr(0, prefix.size()) == prefix) {
                out += character;
                at_ = close + 1;
                return true;
            }
        }
        return false;
    }

    // The next '<', or '&' too when references are decoded; npos when none.
    std::size_t nextMarkup(std::size_t from, bool withReferences) const {
        // Without decoding, '&' stays literal text. This is how true, false, numbers, dates and
        // data are read.
        if (!withReferences) return xml_.find('<', from);
        for (std::size_t i = from; i < xml_.size(); ++i) {
            if (xml_[i] == '<' || xml_[i] == '&') return i;
        }
        return std::string_view::npos;
    }

    // The text of an element up to its end tag: comments are dropped, CDATA kept
    // as it stands, and entities decoded when asked. Nested elements are refused.
    bool readText(std::string_view name, bool decode, std::string_view& text) {
        // Fast path: when the first markup is already the end tag, text views the input directly
        // with no copy.
        std::size_t begin = at_;
        std::size_t stop = nextMarkup(at_, decode);
        if (stop != std::string_view::npos && xml_[stop] == '<' && xml_.substr(stop, 2) == "</") {
            at_ = stop;
            if (!readEndTag(name, true)) return false;
            text = xml_.substr(begin, stop - begin);
            return true;
        }
        // Otherwise the pieces are gathered into scratch_, and text ends up viewing scratch_. That
        // view holds only until the next readText, so callers copy it straight away.
        scratch_.clear();
        for (;;) {
            stop = nextMarkup(at_, decode);
            if (stop == std::string_view::npos) return false;
            scratch_.append(xml_.substr(at_, stop - at_));
            at_ = stop;
            if (xml_[at_] == '&') {
                if (!readEntity(scratch_)) return false;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (startsWith("<![CDATA[")) {
                at_ += 9;
                std::size_t end = xml_.find("]]>", at_);
                if (end == std::string_view::npos) return false;
                scratch_.append(xml_.substr(at_, end - at_));
                at_ = end + 3;
            } else if (startsWith("</")) {
                if (!readEndTag(name, true)) return false;
                text = scratch_;
                return true;
            } else {
                // Any other '<' is a nested element or stray markup, neither of which text may
                // contain.
                return false;
            }
        }
    }

    // An empty tag such as <string/> reads as empty text.
    bool readScalarText(const StartTag& tag, bool decode, std::string_view& text) {
        text = {};
        return tag.empty || readText(tag.name, decode, text);
    }

    std::optional<Value> readValue(const StartTag& tag, std::size_t depth) {
        // depth is 1 at the root and grows by one per container level. Testing it before any
        // recursion bounds stack use.
        if (depth > kMaxPropertyListDepth) {
            tooDeep_ = true;
            return std::nullopt;
        }
        std::string_view name = tag.name;
        std::string_view text;
        if (name == "dict") return readDictionary(tag, depth);
        if (name == "array") return readArray(tag, depth);
        if (name == "string" || name == "key") {
            // An empty <key/> read as a value fails. A <key> element met in an array or as the
            // root reads as a string.
            if (name == "key" && tag.empty) return std::nullopt;
            if (!readScalarText(tag, true, text)) return std::nullopt;
            return Value(std::string(text));
        }
        if (name == "true" || name == "false") {
            // The text inside is read only to reach the end tag, then ignored; the element name
            // alone decides the value.
            if (!readScalarText(tag, false, text)) return std::nullopt;
            return Value(name == "true");
        }
        // Entities are not decoded for numbers, dates and data, so "&amp;" stays literal there. An
        // unknown element name fails only after its text has been consumed.
        if (!readScalarText(tag, false, text)) return std::nullopt;
        if (name == "integer") return Value(integerFrom(text));
        if (name == "real") return Value(realFrom(text));
        if (name == "date") return Value(dateFrom(text));
        if (name == "data") return Value::data(dataFrom(text));
        return std::nullopt;
    }

    std::optional<Value> readArray(const StartTag& tag, std::size_t depth) {
        Value::Array items;
        if (tag.empty) return Value(std::move(items));
        for (;;) {
            Gap gap = skipGap();
            if (gap == Gap::Bad) return std::nullopt;
            if (gap == Gap::EndTag) {
                if (!readEndTag("array", false)) return std::nullopt;
                return Value(std::move(items));
            }
            StartTag child;
            if (!readStartTag(child)) return std::nullopt;
            auto item = readValue(child, depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
    }

    // A key without a value is dropped; a repeated key keeps the later value.
    std::optional<Value> readDictionary(const StartTag& tag, std::size_t depth) {
        Value::Dictionary entries;
        if (tag.empty) return Value(std::move(entries));
        std::string key;
        bool haveKey = false;
        for (;;) {
            Gap gap = skipGap();
            if (gap == Gap::Bad) return std::nullopt;
            if (gap == Gap::EndTag) {
                if (!readEndTag("dict", false)) return std::nullopt;
                return Value(std::move(entries));
            }
            StartTag child;
            if (!readStartTag(child)) return std::nullopt;
            if (child.name == "key") {
                std::string_view text;
                // A second key before any value fails the whole dictionary, as do an empty <key/>
                // and a key holding markup.
                if (haveKey || child.empty || !readText("key", true, text)) return std::nullopt;
                key.assign(text);
                haveKey = true;
                continue;
            }
            // A value with no key before it fails.
            if (!haveKey) return std::nullopt;
            auto item = readValue(child, depth + 1);
            if (!item) return std::nullopt;
            haveKey = false;
            // Files written here list keys in order, so the end is the right place.
            if (entries.empty() || entries.rbegin()->first < key) {
                entries.emplace_hint(entries.end(), std::move(key), std::move(*item));
            } else {
                entries.insert_or_assign(std::move(key), std::move(*item));
            }
            // key was moved from, so clearing it restores a known empty state before the next
            // <key>.
            key.clear();
        }
    }

    // The first value inside <plist>, or a bare value; what follows is not read.
    std::optional<Value> readDocument() {
        // After the prolog, the document must start with an element, not an end tag or text.
        if (!skipProlog() || atEnd() || xml_[at_] != '<' || startsWith("</")) return std::nullopt;
        // Testing the character after "<plist" keeps other names beginning with plist from being
        // taken for it.
        if (startsWith("<plist") && at_ + 6 < xml_.size() && (isSpace(xml_[at_ + 6]) || xml_[at_ + 6] == '>')) {
            // Its attributes are not looked into beyond their quotes.
            std::size_t close = at_ + 6;
            for (; close < xml_.size() && xml_[close] != '>'; ++close) {
                char c = xml_[close];
                if (c == '"' || c == '\'') close = xml_.find(c, close + 1);
                if (close == std::string_view::npos) return std::nullopt;
            }
            // A missing '>' fails, and so does "<plist />" written with a space, since it holds no
            // value.
            if (close >= xml_.size() || xml_[close - 1] == '/') return std::nullopt;
            at_ = close + 1;
            // The root value must be the first element inside plist, and text before it fails. The
            // closing </plist> is never checked.
            if (skipGap() != Gap::Element) return std::nullopt;
            StartTag root;
            if (!readStartTag(root)) return std::nullopt;
            return readValue(root, 1);
        }
        // Only an empty <plist/> reaches here by that name.
        StartTag tag;
        // A bare root is accepted only if it is not a plist element, since a self-closing <plist/>
        // holds nothing to read.
        if (!readStartTag(tag) || tag.name == "plist") return std::nullopt;
        return readValue(tag, 1);
    }

    std::string_view xml_;
    std::size_t at_ = 0;
    bool tooDeep_ = false;
    std::string scratch_;
};

}  // namespace

// Each call builds a fresh reader, so no cursor or scratch state carries over between texts.
std::optional<Value> readXmlPropertyList(std::string_view xml, std::string* error) {
    return XmlReader(xml).run(error);
}

}  // namespace platform
