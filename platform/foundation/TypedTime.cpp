/*
 * Reads a time of day typed by a person into hours, minutes and seconds. readTypedTimeOfDay trims
 * blanks, takes off any trailing AM/PM mark, and splits the rest at ":", "." or "h". A single
 * group of digits goes to readRunOfDigits and several groups go to readSeparated. It then checks
 * ranges, and with a mark it maps a 12-hour clock reading onto 0..23.
 */
#include "platform/foundation/TypedTime.h"

#include <array>
#include <vector>

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view withoutBlanksAround(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        // Only the text side is lowered, so every ending passed in must already be lower case.
        if (lower(tail[i]) != ending[i]) return false;
    }
    return true;
}

enum class Half { None, Morning, Afternoon };

// Takes a trailing "AM"/"PM" mark ("am", "a.m.", "a", in any case) off the text.
Half takeHalfOfDay(std::string_view& text) {
    static constexpr std::array<std::pair<std::string_view, Half>, 6> marks{{
        {"a.m.", Half::Morning}, {"p.m.", Half::Afternoon}, {"am", Half::Morning},
        {"pm", Half::Afternoon}, {"a", Half::Morning},      {"p", Half::Afternoon},
    }};
    for (const auto& [mark, half] : marks) {
        if (endsWithIgnoringCase(text, mark)) {
            // Blanks between the time and the mark are trimmed, so "5 pm" and "5pm" both leave
            // "5".
            text = withoutBlanksAround(text.substr(0, text.size() - mark.size()));
            return half;
        }
    }
    return Half::None;
}

// The groups of digits between the separators a clock uses (":", "." or "h").
std::optional<std::vector<std::string_view>> digitGroups(std::string_view text) {
    std::vector<std::string_view> groups;
    size_t start = 0;
    // The loop goes one step past the end so the last group is closed too; the result always holds
    // at least one group, possibly empty: "17:" gives "17" and "".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isDecimalDigit(text[i])) continue;
        // Any other character rejects the whole text, including a blank inside it: "5 30" is
        // refused.
        if (i < text.size() && text[i] != ':' && text[i] != '.' && lower(text[i]) != 'h') return std::nullopt;
        groups.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return groups;
}

int number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// "1700", "930", "17", "170030": the hours take what the minutes and seconds leave.
std::optional<TimeOfDay> readRunOfDigits(std::string_view digits) {
    // Examples: "9" gives 9:00, "930" gives 9:30, "170030" gives 17:00:30; more than six digits is
    // refused.
    switch (digits.size()) {
        case 1:
        case 2:
            return TimeOfDay{number(digits), 0, 0};
        case 3:
        case 4:
            return TimeOfDay{number(digits.substr(0, digits.size() - 2)), number(digits.substr(digits.size() - 2)), 0};
        case 5:
        case 6:
            return TimeOfDay{number(digits.substr(0, digits.size() - 4)),
                             number(digits.substr(digits.size() - 4, 2)), number(digits.substr(digits.size() - 2))};
        default:
            return std::nullopt;
    }
}

std::optional<TimeOfDay> readSeparated(const std::vector<std::string_view>& groups) {
    // Only reached with two or more groups. The first group needs one or two digits and every
    // later one exactly two, so "9.05" is accepted and "9.5" or "17:" is not.
    if (groups.size() > 3 || groups[0].empty() || groups[0].size() > 2) return std::nullopt;
    for (size_t i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 2) return std::nullopt;
    }
    return TimeOfDay{number(groups[0]), number(groups[1]), groups.size() == 3 ? number(groups[2]) : 0};
}

}  // namespace

std::optional<TimeOfDay> readTypedTimeOfDay(std::string_view text) {
    text = withoutBlanksAround(text);
    const Half half = takeHalfOfDay(text);
    const auto groups = digitGroups(text);
    // Empty text still yields one empty group, so it is rejected here explicitly.
    if (!groups || text.empty()) return std::nullopt;
    std::optional<TimeOfDay> time = groups->size() == 1 ? readRunOfDigits(groups->front()) : readSeparated(*groups);
    if (!time || time->minute > 59 || time->second > 59) return std::nullopt;
    if (half == Half::None) {
        return time->hour <= 23 ? time : std::nullopt;
    }
    if (time->hour < 1 || time->hour > 12) return std::nullopt;
    // Twelve is the zero hour of each half: "12:30 a.m." gives 0:30, "12 pm" gives 12, "5 pm"
    // gives 17.
    time->hour = time->hour % 12 + (half == Half::Afternoon ? 12 : 0);
    return time;
}

}  // namespace platform
