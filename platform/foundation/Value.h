#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"

namespace platform {

// A property-list value: null, bool, integer, real, string, data, date,
// array or dictionary (string keys, ordered by key).
//
// Typed reads never throw: a value of the wrong kind gives an empty optional,
// a nullptr or the fallback. Integers and booleans stay distinct kinds (and
// compare unequal) but each reads as the other; strings read as numbers by
// their leading digits.
class Value {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;
    using Data = std::vector<std::uint8_t>;

    Value() = default;
    Value(bool value) : storage_(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T value) : storage_(static_cast<std::int64_t>(value)) {}
    Value(double value) : storage_(value) {}
    Value(const char* text) : storage_(std::string(text ? text : "")) {}
    Value(std::string text) : storage_(std::move(text)) {}
    Value(std::string_view text) : storage_(std::string(text)) {}
    Value(platform::Date date) : storage_(date) {}
    Value(Array items) : storage_(std::move(items)) {}
    Value(Dictionary entries) : storage_(std::move(entries)) {}
    // Any other pointer would silently become a bool.
    template <typename T>
        requires(!std::same_as<std::remove_cv_t<T>, char>)
    Value(T*) = delete;

    static Value array(Array items = {}) { return Value(std::move(items)); }
    static Value dictionary(Dictionary entries = {}) { return Value(std::move(entries)); }
    static Value data(Data bytes);

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    // Bool, Integer or Real.
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Bool reads as 0/1, a real is truncated toward zero (clamped; NaN gives
    // nothing), a string gives its leading integer (0 when it has none).
    std::optional<std::int64_t> asInteger() const;
    // Numbers read as non-zero; a string reads true when it starts with
    // Y, y, T, t or a non-zero digit (after blanks, a sign and zeros).
    std::optional<bool> asBool() const;
    // Bool and integer convert; a string gives its leading number (0 when none).
    std::optional<double> asReal() const;
    // Strings only: a number is not text.
    std::optional<std::string> asString() const;
    std::optional<platform::Date> asDate() const;

    // The text itself, without a copy; nullptr for any other kind.
    const std::string* stringPointer() const { return std::get_if<std::string>(&storage_); }
    const Data* asData() const { return std::get_if<Data>(&storage_); }
    Data* asData() { return std::get_if<Data>(&storage_); }
    const Array* asArray() const { return std::get_if<Array>(&storage_); }
    Array* asArray() { return std::get_if<Array>(&storage_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&storage_); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&storage_); }

    std::int64_t integerOr(std::int64_t fallback) const { return asInteger().value_or(fallback); }
    bool boolOr(bool fallback) const { return asBool().value_or(fallback); }
    double realOr(double fallback) const { return asReal().value_or(fallback); }
    std::string stringOr(std::string fallback) const;

    // The entry under key; a null value when missing or not a dictionary.
    const Value& operator[](std::string_view key) const;
    // The item at index; a null value when out of range or not an array.
    const Value& operator[](std::size_t index) const { return at(index); }
    const Value& at(std::size_t index) const;
    bool contains(std::string_view key) const;
    // Items of an array or dictionary, bytes of data or a string, else 0.
    std::size_t size() const;

    // Container edits. A null value first becomes the container; any other
    // kind is left unchanged and the call answers false.
    bool set(std::string key, Value value);
    bool remove(std::string_view key);
    bool push(Value value);

    // Same kind and same contents (1, true and 1.0 are three different values).
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Data, platform::Date, Array,
                 Dictionary>
        storage_;
};

}  // namespace platform
