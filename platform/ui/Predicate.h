#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// A test of one text field of a row, written the way the interface's filters
// are written: `name contains[cd] $value`, `name ==[c] "Safari"`.
//
// Operators: contains, beginswith, endswith, == ; options in brackets:
// c (case-insensitive) and d (diacritic-insensitive). The right-hand side is a
// quoted text or a $variable that substitution fills in; a predicate with a
// variable left unfilled matches nothing.
class Predicate {
public:
    enum class Operator { Contains, BeginsWith, EndsWith, Equals };

    Predicate(std::string key, Operator op, std::string value, bool caseInsensitive = false,
              bool diacriticInsensitive = false);

    // nullopt when the text is not of the form above.
    static std::optional<Predicate> parse(std::string_view format);

    // A copy with $name replaced by the given text.
    Predicate withSubstitution(const std::map<std::string, std::string>& variables) const;

    // Whether a row whose key reads as the text matches; a row without the key
    // (nullopt) never matches.
    bool evaluate(const std::optional<std::string>& keyText) const;

    const std::string& key() const { return key_; }
    Operator op() const { return op_; }
    // The text compared with, or the variable's name while unfilled.
    const std::string& value() const { return value_; }
    bool hasUnfilledVariable() const { return isVariable_; }
    bool caseInsensitive() const { return caseInsensitive_; }
    bool diacriticInsensitive() const { return diacriticInsensitive_; }

private:
    std::string key_;
    Operator op_;
    std::string value_;
    bool isVariable_ = false;
    bool caseInsensitive_;
    bool diacriticInsensitive_;
};

}  // namespace platform::ui
