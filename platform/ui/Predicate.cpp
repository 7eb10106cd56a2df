/*
 * Parses a one-line filter into a key, an operator, options and a quoted value or $variable, then
 * tests a row's text against it. Parsing reads left to right and narrows a string_view after each
 * part, and any unexpected text yields nullopt. Substitution fills a variable and returns a copy.
 * Evaluation folds both sides with the case and diacritic flags before comparing.
 */
#include "platform/ui/Predicate.h"

#include <cctype>

#include "platform/ui/TextFolding.h"

namespace platform::ui {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The dot lets dotted key paths such as a.b parse as one key.
bool isKeyCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

}  // namespace

Predicate::Predicate(std::string key, Operator op, std::string value, bool caseInsensitive, bool diacriticInsensitive)
    : key_(std::move(key)),
      op_(op),
      value_(std::move(value)),
      caseInsensitive_(caseInsensitive),
      diacriticInsensitive_(diacriticInsensitive) {}

std::optional<Predicate> Predicate::parse(std::string_view format) {
    std::string_view rest = trim(format);
    size_t keyEnd = 0;
    // The key is the leading run of key characters. Text that starts with an operator or a quote
    // has no key and fails.
    while (keyEnd < rest.size() && isKeyCharacter(rest[keyEnd])) {
        ++keyEnd;
    }
    if (keyEnd == 0) {
        return std::nullopt;
    }
    const std::string key(rest.substr(0, keyEnd));
    rest = trim(rest.substr(keyEnd));

    size_t opEnd = 0;
    // The operator ends at an option bracket, a space, a double quote or a $, so name==[c] "x"
    // reads as "==". The operator is matched without regard to case, so CONTAINS works.
    while (opEnd < rest.size() && rest[opEnd] != '[' && !std::isspace(static_cast<unsigned char>(rest[opEnd])) &&
           rest[opEnd] != '"' && rest[opEnd] != '$') {
        ++opEnd;
    }
    const std::string opText = lowerAscii(rest.substr(0, opEnd));
    Operator op;
    if (opText == "contains") {
        op = Operator::Contains;
    } else if (opText == "beginswith") {
        op = Operator::BeginsWith;
    } else if (opText == "endswith") {
        op = Operator::EndsWith;
    } else if (opText == "==" || opText == "=") {
        op = Operator::Equals;
    } else {
        return std::nullopt;
    }
    rest = rest.substr(opEnd);

    bool caseInsensitive = false;
    bool diacriticInsensitive = false;
    // Options are optional. Empty brackets are accepted, and a letter other than c or d rejects
    // the whole text.
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        for (char option : rest.substr(1, close - 1)) {
            if (option == 'c' || option == 'C') {
                caseInsensitive = true;
            } else if (option == 'd' || option == 'D') {
                diacriticInsensitive = true;
            } else {
                return std::nullopt;
            }
        }
        rest = rest.substr(close + 1);
    }
    rest = trim(rest);
    // The same quote character must open and close the value. Everything between them is taken
    // verbatim, with no escapes. For "'Safari'" the value is Safari.
    if (rest.size() >= 2 && (rest.front() == '"' || rest.front() == '\'') && rest.back() == rest.front()) {
        return Predicate(key, op, std::string(rest.substr(1, rest.size() - 2)), caseInsensitive, diacriticInsensitive);
    }
    // A variable needs at least one name character after the $, and only key characters may follow
    // it.
    if (rest.size() >= 2 && rest.front() == '$') {
        for (char c : rest.substr(1)) {
            if (!isKeyCharacter(c)) {
                return std::nullopt;
            }
        }
        Predicate predicate(key, op, std::string(rest.substr(1)), caseInsensitive, diacriticInsensitive);
        predicate.isVariable_ = true;
        return predicate;
    }
    return std::nullopt;
}

Predicate Predicate::withSubstitution(const std::map<std::string, std::string>& variables) const {
    Predicate copy = *this;
    // A name missing from the map leaves the copy unfilled, so it still matches nothing.
    if (isVariable_) {
        const auto found = variables.find(value_);
        if (found != variables.end()) {
            copy.value_ = found->second;
            copy.isVariable_ = false;
        }
    }
    return copy;
}

bool Predicate::evaluate(const std::optional<std::string>& keyText) const {
    if (!keyText || isVariable_) {
        return false;
    }
    // Both sides are folded, so with [c] the row text "SAFARI" equals the value "safari". An empty
    // value is contained in, begins and ends every text.
    const std::string subject = foldText(*keyText, caseInsensitive_, diacriticInsensitive_);
    const std::string pattern = foldText(value_, caseInsensitive_, diacriticInsensitive_);
    switch (op_) {
        case Operator::Contains:
            return subject.find(pattern) != std::string::npos;
        case Operator::BeginsWith:
            return subject.starts_with(pattern);
        case Operator::EndsWith:
            return subject.ends_with(pattern);
        case Operator::Equals:
            return subject == pattern;
    }
    return false;
}

}  // namespace platform::ui
