#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One typed argument of platform::format.
class FormatArg {
public:
    template <std::integral T>
    FormatArg(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point T>
    FormatArg(T value) : value_(static_cast<double>(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}

    using Storage = std::variant<std::int64_t, double, std::string>;
    const Storage& value() const { return value_; }

private:
    Storage value_;
};

// Substitutes placeholders of a pattern that may come from the strings table,
// the user or a stored record, so it is never handed to printf:
//   %[flags][width][.precision][length]conversion
//   flags "-", "+", " ", "0"; length h hh l ll q z j t (accepted, ignored);
//   conversions: d i u (integer), f F (fixed point), @ s (text), %% a percent sign.
// Arguments convert as needed: a text for %d gives its leading integer (or 0),
// a number for %@ prints naturally (3, 2.5). Too few arguments leave the
// placeholder empty; extra arguments are ignored; an unknown placeholder stays
// as written. Width and precision are capped at 1000.
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);
std::string format(std::string_view pattern, const std::vector<FormatArg>& args);

// A number with a fixed count of decimals after a period, whatever the
// process's locale: for numbers stored as text, which must read back the same
// on any machine.
std::string fixedPointText(double value, int decimals = 6);

}  // namespace platform
