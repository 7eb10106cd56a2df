/*
 * Implements Value's typed reads and container access over its variant storage. Reads from text go
 * through lenient parsers in the anonymous namespace, which never fail and saturate instead of
 * overflowing. Lookups that miss answer a reference to one static null value rather than building
 * one. Edits turn a null value into the needed container before changing it.
 */
#include "platform/foundation/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Target of every reference that operator[] and at answer when nothing is found. Being static, it
// outlives the call that returned it.
const Value kNull;

// Skips space, tab, line feed, carriage return, form feed and vertical tab, the set isspace uses
// in the C locale.
std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v')) {
        ++i;
    }
    return text.substr(i);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading integer of a text, saturating at the int64 limits; 0 when there is none.
std::int64_t leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Accumulate as a negative number so that INT64_MIN fits.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        if (!isDigit(c)) break;
        int digit = c - '0';
        // The check comes before multiplying, because value * 10 - digit falls below INT64_MIN
        // exactly when value < (kMin + digit) / 10, with division truncating toward zero. With
        // value -922337203685477580, digit 8 gives a bound of -922337203685477580, so the step
        // lands exactly on kMin. Digit 9 gives a bound of -922337203685477579, so the result
        // saturates.
        if (value < (kMin + digit) / 10) {
            return negative ? kMin : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // Only "9223372036854775808" accumulates exactly to kMin without tripping the check. That
    // value has no positive counterpart, so it reads as INT64_MAX.
    if (value == kMin) return std::numeric_limits<std::int64_t>::max();
    return -value;
}

double leadingReal(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    // The sign is removed first because from_chars accepts no leading plus. from_chars reads only
    // the leading number, so "2.5kg" gives 2.5, and text with no number gives an error and reads
    // as 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Only the first non-blank character matters, or else the first character after a sign and leading
// zeros. "yes" and "True" read true, "007" reads true, and "-0.5" reads false because '.' follows
// the zero.
bool leadingBool(std::string_view text) {
    text = skipBlanks(text);
    if (text.empty()) return false;
    char first = text[0];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
    if (first == '+' || first == '-') text.remove_prefix(1);
    while (!text.empty() && text[0] == '0') text.remove_prefix(1);
    return !text.empty() && text[0] >= '1' && text[0] <= '9';
}

// NaN gives nothing, and infinities saturate. The lower test uses < because -2^63 itself fits, so
// the cast only sees values for which truncation toward zero is defined.
std::optional<std::int64_t> truncateReal(double value) {
    if (std::isnan(value)) return std::nullopt;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

Value Value::data(Data bytes) {
    Value value;
    value.storage_ = std::move(bytes);
    return value;
}

std::optional<std::int64_t> Value::asInteger() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(storage_) ? 1 : 0;
        case Kind::Integer: return std::get<std::int64_t>(storage_);
        case Kind::Real: return truncateReal(std::get<double>(storage_));
        // A string always gives a number, 0 when it has no leading digits. So only null, data,
        // date, array and dictionary give nothing.
        case Kind::String: return leadingInteger(std::get<std::string>(storage_));
        default: return std::nullopt;
    }
}

std::optional<bool> Value::asBool() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(storage_);
        case Kind::Integer: return std::get<std::int64_t>(storage_) != 0;
        case Kind::Real: return std::get<double>(storage_) != 0.0;
        case Kind::String: return leadingBool(std::get<std::string>(storage_));
        default: return std::nullopt;
    }
}

std::optional<double> Value::asReal() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(storage_) ? 1.0 : 0.0;
        case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(storage_));
        case Kind::Real: return std::get<double>(storage_);
        case Kind::String: return leadingReal(std::get<std::string>(storage_));
        default: return std::nullopt;
    }
}

std::optional<std::string> Value::asString() const {
    if (const auto* text = std::get_if<std::string>(&storage_)) return *text;
    return std::nullopt;
}

std::optional<platform::Date> Value::asDate() const {
    if (const auto* date = std::get_if<platform::Date>(&storage_)) return *date;
    return std::nullopt;
}

std::string Value::stringOr(std::string fallback) const {
    if (const auto* text = std::get_if<std::string>(&storage_)) return *text;
    return fallback;
}

const Value& Value::operator[](std::string_view key) const {
    const Dictionary* entries = asDictionary();
    if (!entries) return kNull;
    // The key is copied because the map's default comparator is not transparent, so find needs a
    // std::string.
    auto found = entries->find(std::string(key));
    return found == entries->end() ? kNull : found->second;
}

const Value& Value::at(std::size_t index) const {
    const Array* items = asArray();
    if (!items || index >= items->size()) return kNull;
    return (*items)[index];
}

bool Value::contains(std::string_view key) const {
    const Dictionary* entries = asDictionary();
    return entries && entries->count(std::string(key)) > 0;
}

std::size_t Value::size() const {
    switch (kind()) {
        case Kind::String: return std::get<std::string>(storage_).size();
        case Kind::Data: return std::get<Data>(storage_).size();
        case Kind::Array: return std::get<Array>(storage_).size();
        case Kind::Dictionary: return std::get<Dictionary>(storage_).size();
        default: return 0;
    }
}

bool Value::set(std::string key, Value value) {
    if (isNull()) storage_ = Dictionary{};
    Dictionary* entries = asDictionary();
    if (!entries) return false;
    entries->insert_or_assign(std::move(key), std::move(value));
    return true;
}

bool Value::remove(std::string_view key) {
    Dictionary* entries = asDictionary();
    return entries && entries->erase(std::string(key)) > 0;
}

bool Value::push(Value value) {
    if (isNull()) storage_ = Array{};
    Array* items = asArray();
    if (!items) return false;
    items->push_back(std::move(value));
    return true;
}

// Variant equality compares the active alternative first, which makes true, 1 and 1.0 unequal.
// Containers then compare element by element, and dictionaries compare in key order.
bool Value::operator==(const Value& other) const { return storage_ == other.storage_; }

}  // namespace platform
