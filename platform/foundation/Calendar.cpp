/*
 * Converts between Dates (seconds since 1970 in UTC) and wall-clock fields in one time zone, and
 * formats and parses text with a small pattern language of the letters y, M, d, H, h, m, s and a.
 * components adds the zone's offset and splits the result. dateFromComponents turns the fields
 * into wall-clock seconds and then finds an offset that fits, so gaps and repeats at clock changes
 * resolve one fixed way. format and parse share tokenize, and parse ends by handing checked fields
 * to dateFromComponents.
 */
#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/CivilDays.h"

namespace platform {

namespace {

// Years kept to a range the calendar arithmetic handles exactly.
constexpr int kMinYear = -9999;
constexpr int kMaxYear = 9999;

// Rounds toward negative infinity: -1 / 86400 truncates to 0 and is corrected to -1, so times
// before the epoch fall on the earlier day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Month must be 1 to 12; 2024 and 2 give 29.
int daysInMonth(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(static_cast<unsigned>(
        (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / last).day()));
}

// Wall-clock seconds (as if the zone were UTC) to fields.
DateComponents fieldsOfLocalSeconds(std::int64_t local) {
    using namespace std::chrono;
    std::int64_t days = floorDiv(local, kSecondsPerDay);
    // Never negative thanks to floorDiv: local -1 gives day -1 and 86399 seconds, 23:59:59 on
    // 1969-12-31.
    auto secondsOfDay = static_cast<int>(local - days * kSecondsPerDay);
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateComponents c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = secondsOfDay / 3600;
    c.minute = secondsOfDay / 60 % 60;
    c.second = secondsOfDay % 60;
    // days % 7 lies in -6..6, so adding 11 keeps the sum positive; day 0 gives 5 and day -1 gives
    // 4, counting Sunday as 1.
    c.weekday = static_cast<int>((days % 7 + 11) % 7) + 1;  // 1970-01-01 was a Thursday
    return c;
}

std::int64_t localSecondsOfFields(const DateComponents& c) {
    // Months outside 1..12 carry into the year: month 14 becomes February of the next year, month
    // 0 December of the one before. Days past the month's end carry by plain addition, so January
    // 32 is February 1; the year is clamped after carrying.
    std::int64_t monthIndex = std::int64_t{c.month} - 1;
    std::int64_t year = std::int64_t{c.year} + floorDiv(monthIndex, 12);
    monthIndex -= floorDiv(monthIndex, 12) * 12;
    year = std::clamp<std::int64_t>(year, kMinYear, kMaxYear);
    std::int64_t days = daysFromCivil(static_cast<int>(year), static_cast<int>(monthIndex) + 1, 1) + c.day - 1;
    return days * kSecondsPerDay + std::int64_t{c.hour} * 3600 + std::int64_t{c.minute} * 60 + c.second;
}

// A run of one pattern letter, or literal text.
struct Token {
    char field = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

bool isFieldLetter(char c) {
    switch (c) {
    case 'y': case 'M': case 'd': case 'H': case 'h': case 'm': case 's': case 'a':
        return true;
    default:
        return false;
    }
}

// Quoted text is literal, and a doubled quote is one quote whether inside or outside quotes; an
// unclosed quote runs to the end. A run of one field letter becomes one token: "h 'o''clock'"
// gives h with count 1, then the literal " o'clock". Neighbouring literal characters join into one
// token.
std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto appendLiteral = [&](char c) {
        if (tokens.empty() || tokens.back().field != 0) tokens.push_back(Token{});
        tokens.back().literal.push_back(c);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendLiteral('\'');
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] != '\'') {
                    appendLiteral(pattern[j]);
                } else if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                    appendLiteral('\'');
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        if (isFieldLetter(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        appendLiteral(c);
        ++i;
    }
    return tokens;
}

// The sign goes before the padding: -5 with two digits gives "-05".
void appendNumber(std::string& out, long long value, int minDigits) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out.push_back('-');
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// An empty name means the system's local zone; a name that is not found falls back to UTC.
Calendar::Calendar(std::string_view timeZoneName)
    : zone_(timeZoneName.empty() ? TimeZone::systemLocal()
                                 : TimeZone::named(timeZoneName).value_or(TimeZone::utc())) {}

Calendar::Calendar(TimeZone timeZone) : zone_(std::move(timeZone)) {}

DateComponents Calendar::components(Date date) const {
    std::int64_t utc = wholeSeconds(date);
    return fieldsOfLocalSeconds(utc + zone_.offsetAt(Date{static_cast<double>(utc)}));
}

Date Calendar::dateFromComponents(const DateComponents& components) const {
    std::int64_t local = localSecondsOfFields(components);
    auto offsetAt = [&](std::int64_t utc) { return zone_.offsetAt(Date{static_cast<double>(utc)}); };
    // Offsets a day either side: a wall time matches one of them (or both when
    // the clock was set back, or neither when it was set forward over it).
    int before = offsetAt(local - kSecondsPerDay);
    int after = offsetAt(local + kSecondsPerDay);
    std::int64_t withBefore = local - before;
    std::int64_t withAfter = local - after;
    bool beforeFits = offsetAt(withBefore) == before;
    bool afterFits = offsetAt(withAfter) == after;
    std::int64_t utc = withBefore;  // in a gap the earlier offset carries the time forward
    // Where 02:30 happens twice, both offsets fit and the earlier instant wins; where clocks jump
    // from 02:00 to 03:00, neither fits and 02:30 comes out as 03:30.
    if (beforeFits && afterFits) utc = std::min(withBefore, withAfter);
    else if (afterFits) utc = withAfter;
    return Date{static_cast<double>(utc)};
}

// Works on wall-clock fields, so adding a day across a clock change keeps the time of day; the
// fraction of a second is added back, since the fields hold whole seconds.
Date Calendar::addingDays(Date date, int days) const {
    DateComponents c = components(date);
    c.day += days;
    double fraction = date.seconds - std::floor(date.seconds);
    return dateFromComponents(c) + fraction;
}

Date Calendar::startOfDay(Date date) const {
    DateComponents c = components(date);
    c.hour = c.minute = c.second = 0;
    return dateFromComponents(c);
}

// Hour and minute are not range-checked: hour 25 carries to 01:00 the next day through the
// arithmetic in localSecondsOfFields.
Date Calendar::todayAt(int hour, int minute, Date now) const {
    DateComponents c = components(now);
    c.hour = hour;
    c.minute = minute;
    c.second = 0;
    return dateFromComponents(c);
}

std::string Calendar::format(Date date, std::string_view pattern) const {
    DateComponents c = components(date);
    std::string out;
    for (const Token& token : tokenize(pattern)) {
        // Widths above two print as two digits, so MMM is a number, not a month name; only years
        // use the full count, so yyyy pads to four digits.
        int width = std::min(token.count, 2);
        switch (token.field) {
        case 0: out += token.literal; break;
        case 'y':
            // The double modulo keeps negative years in 0..99: -5 gives 95.
            if (token.count == 2) appendNumber(out, ((c.year % 100) + 100) % 100, 2);
            else appendNumber(out, c.year, token.count);
            break;
        case 'M': appendNumber(out, c.month, width); break;
        case 'd': appendNumber(out, c.day, width); break;
        case 'H': appendNumber(out, c.hour, width); break;
        // Hours 0 and 12 both print as 12.
        case 'h': appendNumber(out, c.hour % 12 == 0 ? 12 : c.hour % 12, width); break;
        case 'm': appendNumber(out, c.minute, width); break;
        case 's': appendNumber(out, c.second, width); break;
        case 'a': out += c.hour < 12 ? amSymbol : pmSymbol; break;
        }
    }
    return out;
}

std::optional<Date> Calendar::parse(std::string_view text, std::string_view pattern) const {
    DateComponents fields;  // the reference date 2000-01-01 00:00:00
    std::optional<int> hour24, hour12, dayPeriod;  // dayPeriod: 0 = AM, 12 = PM
    std::size_t pos = 0;

    // Reads at most maxDigits digits with no sign, so HHmm parses 0930 as 09 and 30; finding no
    // digit at all fails.
    auto readNumber = [&](int maxDigits) -> std::optional<int> {
        std::size_t from = pos;
        int value = 0;
        while (pos < text.size() && pos - from < static_cast<std::size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos == from) return std::nullopt;
        return value;
    };
    // Only the text is upper-cased, so a symbol matches only where its own letters are upper case.
    auto startsWithSymbol = [&](std::string_view symbol) {
        if (text.size() - pos < symbol.size()) return false;
        for (std::size_t i = 0; i < symbol.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != symbol[i]) return false;
        }
        return true;
    };

    for (const Token& token : tokenize(pattern)) {
        if (token.field == 0) {
            for (char expected : token.literal) {
                if (isSpace(expected)) {
                    // Any run of blanks stands for a blank.
                    if (pos >= text.size() || !isSpace(text[pos])) return std::nullopt;
                    while (pos < text.size() && isSpace(text[pos])) ++pos;
                } else {
                    if (pos >= text.size() || text[pos] != expected) return std::nullopt;
                    ++pos;
                }
            }
            continue;
        }
        if (token.field == 'a') {
            if (startsWithSymbol(amSymbol)) dayPeriod = 0;
            else if (startsWithSymbol(pmSymbol)) dayPeriod = 12;
            else return std::nullopt;
            pos += amSymbol.size();
            continue;
        }
        auto value = readNumber(token.field == 'y' ? 4 : 2);
        if (!value) return std::nullopt;
        switch (token.field) {
        // Two-digit years land in 2000..2099: 99 is 2099.
        case 'y': fields.year = token.count == 2 ? 2000 + *value : *value; break;
        case 'M': fields.month = *value; break;
        case 'd': fields.day = *value; break;
        case 'H': hour24 = *value; break;
        case 'h': hour12 = *value; break;
        case 'm': fields.minute = *value; break;
        case 's': fields.second = *value; break;
        }
    }
    if (pos != text.size()) return std::nullopt;

    // A 24-hour value wins over a 12-hour one. 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13; a
    // lone AM or PM sets hour 0 or 12.
    if (hour24) {
        if (*hour24 > 23) return std::nullopt;
        fields.hour = *hour24;
    } else if (hour12) {
        if (*hour12 < 1 || *hour12 > 12) return std::nullopt;
        fields.hour = *hour12 % 12 + dayPeriod.value_or(0);
    } else if (dayPeriod) {
        fields.hour = *dayPeriod;
    }
    if (fields.month < 1 || fields.month > 12 || fields.minute > 59 || fields.second > 59) return std::nullopt;
    // The day must exist in its month, unlike in dateFromComponents, which would roll February 31
    // into March.
    if (fields.day < 1 || fields.day > daysInMonth(fields.year, fields.month)) return std::nullopt;
    return dateFromComponents(fields);
}

}  // namespace platform
