/*
 * Builds time-zone rules from a fixed offset, a TZif file under the zoneinfo folder, or a POSIX
 * rule string, and gives the UTC offset and daylight flag at a moment. Each TimeZone shares one
 * immutable Rules object. It holds a sorted table of transitions that point to offset types, plus
 * an optional PosixRule footer for moments after the table or for zones with no table. named() and
 * local() choose the source. offsetAt() and isDaylightSavingTime() both go through tableTypeAt(),
 * which either picks a table type or leaves the decision to inDaylight() on the footer.
 */
#include "platform/foundation/TimeZone.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/foundation/CivilDays.h"

namespace platform {

// A POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"): standard offset, and optionally
// a daylight offset with the yearly moments it starts and ends.
struct PosixRule {
    // One yearly change moment. Which of day, month and week matter depends on kind.
    struct Boundary {
        enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay } kind = Kind::MonthWeekDay;
        int day = 0;    // Jn: 1..365, n: 0..365, Mm.w.d: weekday 0..6 (0 = Sunday)
        int month = 0;  // Mm.w.d only
        int week = 0;   // Mm.w.d only: 1..5 (5 = last)
        // The default 7200 is the 02:00 local time used when a boundary has no /time.
        int seconds = 7200;  // local time of day of the change, may be negative or beyond a day
    };
    int standardOffset = 0;  // seconds east of UTC
    bool hasDaylight = false;
    // Also in seconds east of UTC, and meaningful only when hasDaylight is set.
    int daylightOffset = 0;
    Boundary start;
    Boundary end;
};

struct TimeZone::Rules {
    // One offset type from the file: its offset in seconds east of UTC and whether it is daylight
    // time.
    struct Type {
        int offset = 0;
        bool daylight = false;
    };
    // Table from a TZif file: transitions[i] starts types[typeIndex[i]].
    std::vector<std::int64_t> transitions;
    // typeIndex has one entry per transition. types is empty only in rules built from a fixed
    // offset or a POSIX string, and those always have a footer.
    std::vector<std::uint8_t> typeIndex;
    std::vector<Type> types;
    // Rule for moments after the table (or the whole zone when there is no table).
    std::optional<PosixRule> footer;
};

namespace {

// Gives the civil year of a count of seconds on the 1970-based scale. floor rounds negative counts
// down, so -1 falls in 1969.
int yearOf(std::int64_t seconds) {
    using namespace std::chrono;
    auto days = static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) / kSecondsPerDay));
    return static_cast<int>(year_month_day{sys_days{std::chrono::days{days}}}.year());
}

bool isLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

// --- POSIX rule strings -------------------------------------------------------

class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    bool peek(char c) const { return !atEnd() && text_[pos_] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }

    // "CET" (3+ letters) or "<+0330>".
    bool name() {
        if (take('<')) {
            std::size_t close = text_.find('>', pos_);
            if (close == std::string_view::npos || close - pos_ < 3) return false;
            pos_ = close + 1;
            return true;
        }
        std::size_t from = pos_;
        while (!atEnd() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ - from >= 3;
    }

    // Reads 1 to 4 decimal digits and leaves any further digit unread. It fails when there is no
    // digit or the value is above maxValue.
    std::optional<int> number(int maxValue) {
        std::size_t from = pos_;
        int value = 0;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && pos_ - from < 4) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (pos_ == from || value > maxValue) return std::nullopt;
        return value;
    }

    // [+-]hh[:mm[:ss]] in seconds; hours up to maxHours.
    std::optional<int> time(int maxHours) {
        int sign = 1;
        if (take('-')) sign = -1;
        else take('+');
        auto hours = number(maxHours);
        if (!hours) return std::nullopt;
        int total = *hours * 3600;
        if (take(':')) {
            auto minutes = number(59);
            if (!minutes) return std::nullopt;
            total += *minutes * 60;
            if (take(':')) {
                auto seconds = number(59);
                if (!seconds) return std::nullopt;
                total += *seconds;
            }
        }
        return sign * total;
    }

    // Accepts Mm.w.d, Jn or n, each optionally followed by /time, which may be negative or up to
    // 167 hours. For example, "M10.5.0/3" is the last Sunday of October at 03:00 local, so seconds
    // is 10800.
    std::optional<PosixRule::Boundary> boundary() {
        PosixRule::Boundary b;
        if (take('M')) {
            b.kind = PosixRule::Boundary::Kind::MonthWeekDay;
            auto month = number(12);
            if (!month || *month < 1 || !take('.')) return std::nullopt;
            auto week = number(5);
            if (!week || *week < 1 || !take('.')) return std::nullopt;
            auto weekday = number(6);
            if (!weekday) return std::nullopt;
            b.month = *month;
            b.week = *week;
            b.day = *weekday;
        } else if (take('J')) {
            b.kind = PosixRule::Boundary::Kind::JulianNoLeap;
            auto day = number(365);
            if (!day || *day < 1) return std::nullopt;
            b.day = *day;
        } else {
            b.kind = PosixRule::Boundary::Kind::ZeroBasedDay;
            auto day = number(365);
            if (!day) return std::nullopt;
            b.day = *day;
        }
        if (take('/')) {
            auto seconds = time(167);
            if (!seconds) return std::nullopt;
            b.seconds = *seconds;
        }
        return b;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<PosixRule> parsePosixRule(std::string_view text) {
    RuleReader reader(text);
    PosixRule rule;
    if (!reader.name()) return std::nullopt;
    auto standard = reader.time(24);
    if (!standard) return std::nullopt;
    // For example, "CET-1" reads -3600 and stores +3600 east.
    rule.standardOffset = -*standard;  // POSIX counts west of UTC
    if (reader.atEnd()) return rule;
    if (!reader.name()) return std::nullopt;
    rule.hasDaylight = true;
    // When no daylight offset is given, daylight time is one hour ahead of standard time.
    rule.daylightOffset = rule.standardOffset + 3600;
    // An offset follows the daylight name unless the rule ends there or the date list starts.
    if (!reader.peek(',') && !reader.atEnd()) {
        auto daylight = reader.time(24);
        if (!daylight) return std::nullopt;
        rule.daylightOffset = -*daylight;
    }
    if (reader.take(',')) {
        auto start = reader.boundary();
        if (!start || !reader.take(',')) return std::nullopt;
        auto end = reader.boundary();
        if (!end) return std::nullopt;
        rule.start = *start;
        rule.end = *end;
    } else {
        // No dates given: the customary second Sunday of March to first Sunday of November.
        rule.start = {PosixRule::Boundary::Kind::MonthWeekDay, 0, 3, 2, 7200};
        rule.end = {PosixRule::Boundary::Kind::MonthWeekDay, 0, 11, 1, 7200};
    }
    // Any trailing characters reject the whole rule.
    if (!reader.atEnd()) return std::nullopt;
    return rule;
}

// Local seconds (wall time as if UTC) at which a boundary falls in a year.
std::int64_t boundaryLocalSeconds(const PosixRule::Boundary& b, int year) {
    std::int64_t day = 0;
    switch (b.kind) {
    case PosixRule::Boundary::Kind::JulianNoLeap: {
        int ordinal = b.day - 1;  // February 29th is never counted
        // J60 is March 1 in every year: its ordinal is 59, moved to 60 in a leap year so as to
        // step over February 29.
        if (isLeapYear(year) && b.day >= 60) ++ordinal;
        day = daysFromCivil(year, 1, 1) + ordinal;
        break;
    }
    case PosixRule::Boundary::Kind::ZeroBasedDay:
        day = daysFromCivil(year, 1, 1) + b.day;
        break;
    case PosixRule::Boundary::Kind::MonthWeekDay: {
        std::int64_t first = daysFromCivil(year, b.month, 1);
        // Adding 11 before the second % keeps negative day counts in 0..6; for example, day -1
        // gives (-1 + 11) % 7 = 3, a Wednesday.
        int firstWeekday = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
        // Days to the first wanted weekday, plus whole weeks. For a month that starts on weekday 5
        // (Friday), M3.2.0 gives (0 - 5 + 7) % 7 + 7 = 9, which is the tenth.
        int offset = (b.day - firstWeekday + 7) % 7 + (b.week - 1) * 7;
        unsigned monthLength = static_cast<unsigned>(
            (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(b.month)} / std::chrono::last)
                .day());
        while (offset >= static_cast<int>(monthLength)) offset -= 7;
        // Week 5 means the last such weekday: when the fifth occurrence would run past the month,
        // the loop above steps back a week, so offset 33 in a 31-day month becomes 26.
        day = first + offset;
        break;
    }
    }
    // b.seconds may be negative or longer than a day, which moves the moment into a neighbouring
    // day.
    return day * kSecondsPerDay + b.seconds;
}

// A rule with no daylight time, giving the same offset at every moment.
PosixRule posixFixed(int offset) {
    PosixRule rule;
    rule.standardOffset = offset;
    return rule;
}

// Boundaries are local wall times. So start is turned into UTC with the standard offset in force
// before it, and end with the daylight offset. For example, CET-1CEST,M3.5.0,M10.5.0/3 gives 02:00
// - 3600 and 03:00 - 7200, both 01:00 UTC. The year is taken from standard local time.
bool inDaylight(const PosixRule& rule, std::int64_t utc) {
    if (!rule.hasDaylight) return false;
    int year = yearOf(utc + rule.standardOffset);
    std::int64_t start = boundaryLocalSeconds(rule.start, year) - rule.standardOffset;
    std::int64_t end = boundaryLocalSeconds(rule.end, year) - rule.daylightOffset;
    if (start < end) return utc >= start && utc < end;
    return !(utc >= end && utc < start);  // daylight time spans the new year
}

// --- TZif files -----------------------------------------------------------------

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    // skip() keeps pos_ from passing the end. byte() and bigEndian() do not check, so callers must
    // have checked has() first.
    bool has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    std::size_t position() const { return pos_; }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }
    // Reads width bytes, most significant first. A 4-byte value is sign-extended, so FF FF FF FF
    // gives -1 rather than 4294967295.
    std::int64_t bigEndian(int width) {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
        pos_ += static_cast<std::size_t>(width);
        if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(bytes_[pos_++]); }
    std::string_view rest() const { return bytes_.substr(pos_); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct TzifHeader {
    char version = 0;
    std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    // Bytes in one data block after its header: transition times, one type index per transition, 6
    // bytes per type, abbreviation characters, leap records of a time plus 4 bytes, and one byte
    // per standard/UT indicator.
    std::size_t dataSize(int timeWidth) const {
        return std::size_t{timecnt} * static_cast<std::size_t>(timeWidth) + timecnt + std::size_t{typecnt} * 6 +
               charcnt + std::size_t{leapcnt} * static_cast<std::size_t>(timeWidth + 4) + isstdcnt + isutcnt;
    }
};

std::optional<TzifHeader> readHeader(ByteReader& reader) {
    // The header is 44 bytes: a 4-byte magic, a version byte, 15 reserved bytes and six 4-byte
    // counts.
    if (!reader.has(44) || reader.rest().substr(0, 4) != "TZif") return std::nullopt;
    reader.skip(4);
    TzifHeader header;
    header.version = static_cast<char>(reader.byte());
    reader.skip(15);
    header.isutcnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    header.isstdcnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    header.leapcnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    header.timecnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    header.typecnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    header.charcnt = static_cast<std::uint32_t>(reader.bigEndian(4));
    // typecnt is limited to 1..256 because each transition names its type with one byte, and
    // moments before the first transition use types.front().
    if (header.typecnt == 0 || header.typecnt > 256) return std::nullopt;
    return header;
}

std::optional<TimeZone::Rules> parseTzif(std::string_view bytes) {
    ByteReader reader(bytes);
    auto header = readHeader(reader);
    if (!header) return std::nullopt;
    int timeWidth = 4;
    // From version '2' on, the header and data repeat with 8-byte times. The 32-bit block is
    // skipped whole, measured by its own counts.
    if (header->version >= '2') {
        // The 64-bit block after the 32-bit one covers the full range.
        if (!reader.skip(header->dataSize(4))) return std::nullopt;
        header = readHeader(reader);
        if (!header) return std::nullopt;
        timeWidth = 8;
    }
    // One size check covers the whole block, so none of the reads below can run past the bytes.
    if (!reader.has(header->dataSize(timeWidth))) return std::nullopt;

    TimeZone::Rules rules;
    rules.transitions.reserve(header->timecnt);
    for (std::uint32_t i = 0; i < header->timecnt; ++i) rules.transitions.push_back(reader.bigEndian(timeWidth));
    for (std::uint32_t i = 0; i < header->timecnt; ++i) {
        std::uint8_t index = reader.byte();
        // A type index out of range rejects the file, so lookups stay inside types.
        if (index >= header->typecnt) return std::nullopt;
        rules.typeIndex.push_back(index);
    }
    for (std::uint32_t i = 0; i < header->typecnt; ++i) {
        TimeZone::Rules::Type type;
        type.offset = static_cast<int>(reader.bigEndian(4));
        type.daylight = reader.byte() != 0;
        reader.byte();  // abbreviation index: names are not shown
        // An offset beyond ±26 hours rejects the file.
        if (type.offset < -26 * 3600 || type.offset > 26 * 3600) return std::nullopt;
        rules.types.push_back(type);
    }
    // Sorted order is needed for the binary search in tableTypeAt(); equal neighbours are allowed.
    if (!std::is_sorted(rules.transitions.begin(), rules.transitions.end())) return std::nullopt;
    reader.skip(header->charcnt + std::size_t{header->leapcnt} * static_cast<std::size_t>(timeWidth + 4) +
                header->isstdcnt + header->isutcnt);

    // The footer follows the 64-bit block as "\n<rule>\n". An empty "\n\n", or a rule that fails
    // to parse, leaves footer unset but keeps the table.
    if (timeWidth == 8) {
        std::string_view rest = reader.rest();
        if (rest.size() >= 2 && rest[0] == '\n') {
            std::size_t close = rest.find('\n', 1);
            if (close != std::string_view::npos && close > 1) {
                rules.footer = parsePosixRule(rest.substr(1, close - 1));
            }
        }
    }
    return rules;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    // Reading one byte past the limit tells a file of exactly 512 KiB from a larger one, which is
    // rejected.
    constexpr std::size_t kMaxZoneFileBytes = 512 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    bytes.resize(kMaxZoneFileBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto count = static_cast<std::size_t>(in.gcount());
    if (count > kMaxZoneFileBytes) return std::nullopt;
    bytes.resize(count);
    return bytes;
}

// IANA names are relative paths of letters, digits and "/_+-"; anything else
// (a leading slash, "..") must not reach the file system.
bool isPlausibleZoneName(std::string_view name) {
    // For example, "Europe/Paris" passes, while "../etc" and "a//b" fail.
    if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '+' || c == '-';
    });
}

std::optional<TimeZone::Rules> loadZoneFile(const std::filesystem::path& path) {
    auto bytes = readSmallFile(path);
    if (!bytes) return std::nullopt;
    return parseTzif(*bytes);
}

// "UTC", "GMT", "UTC+2", "UTC+02:00", "GMT-0530": offset east of UTC.
std::optional<int> parseFixedName(std::string_view name) {
    if (name.size() < 3) return std::nullopt;
    std::string_view base = name.substr(0, 3);
    if (base != "UTC" && base != "GMT") return std::nullopt;
    std::string_view rest = name.substr(3);
    if (rest.empty()) return 0;
    // A sign is required after the base, so "UTC5" fails.
    int sign = rest[0] == '+' ? 1 : rest[0] == '-' ? -1 : 0;
    if (sign == 0) return std::nullopt;
    rest.remove_prefix(1);
    auto digitsAt = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        if (rest.size() < from + count) return std::nullopt;
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
            value = value * 10 + (rest[i] - '0');
        }
        return value;
    };
    // minutes defaults to 0 for the forms that give hours only.
    std::optional<int> hours, minutes = 0;
    std::size_t colon = rest.find(':');
    // In the colon forms, such as "+2:30" or "+02:30", exactly two digits must follow the colon.
    if (colon == 1 || colon == 2) {
        hours = digitsAt(0, colon);
        minutes = rest.size() == colon + 3 ? digitsAt(colon + 1, 2) : std::nullopt;
    } else if (colon != std::string_view::npos) {
        return std::nullopt;
    } else if (rest.size() == 1 || rest.size() == 2) {
        hours = digitsAt(0, rest.size());
    } else if (rest.size() == 4) {
        hours = digitsAt(0, 2);
        minutes = digitsAt(2, 2);
    } else {
        return std::nullopt;
    }
    // Hours above 18 fail, and so does 18 with minutes: "UTC+18:30" is 66600 seconds, which is
    // more than 64800.
    if (!hours || !minutes || *hours > 18 || *minutes > 59) return std::nullopt;
    int offset = *hours * 3600 + *minutes * 60;
    if (offset > 18 * 3600) return std::nullopt;
    return sign * offset;
}

// Renders the offset as "UTC+hh:mm" or "UTC-hh:mm" and drops any seconds; for example, -19800
// gives "UTC-05:30".
std::string fixedName(int offset) {
    if (offset == 0) return "UTC";
    int magnitude = std::abs(offset);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "UTC%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 3600,
                  (magnitude / 60) % 60);
    return buffer;
}

// A fixed zone has no table; its footer, which has no daylight time, answers for every moment.
std::shared_ptr<const TimeZone::Rules> fixedRules(int offset) {
    TimeZone::Rules rules;
    rules.footer = posixFixed(offset);
    return std::make_shared<const TimeZone::Rules>(std::move(rules));
}

}  // namespace

TimeZone::TimeZone(std::string name, std::shared_ptr<const Rules> rules)
    : name_(std::move(name)), rules_(std::move(rules)) {}

TimeZone TimeZone::utc() { return fixed(0); }

TimeZone TimeZone::fixed(int offsetSeconds) {
    // Offsets out of range are clamped rather than refused; for example, 20 hours becomes 64800
    // seconds.
    offsetSeconds = std::clamp(offsetSeconds, -18 * 3600, 18 * 3600);
    return TimeZone(fixedName(offsetSeconds), fixedRules(offsetSeconds));
}

// Tries a fixed UTC/GMT name first, then a file under zoneinfoFolder, then a POSIX rule. So
// "UTC+2" never touches files, and "EST5EDT" is read as a rule only when no such file loads. The
// zone keeps the name exactly as given.
std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (auto offset = parseFixedName(name)) {
        return TimeZone(std::string(name), fixedRules(*offset));
    }
    if (isPlausibleZoneName(name)) {
        if (auto rules = loadZoneFile(std::filesystem::path(zoneinfoFolder) / std::string(name))) {
            return TimeZone(std::string(name), std::make_shared<const Rules>(std::move(*rules)));
        }
    }
    if (auto rule = parsePosixRule(name)) {
        Rules rules;
        rules.footer = *rule;
        return TimeZone(std::string(name), std::make_shared<const Rules>(std::move(rules)));
    }
    return std::nullopt;
}

TimeZone TimeZone::local(const std::optional<std::string>& tzVariable, const std::filesystem::path& localtimeFile) {
    if (tzVariable && !tzVariable->empty()) {
        std::string_view name = *tzVariable;
        // A leading ':' in TZ is dropped before the lookup. If TZ names nothing usable, the
        // localtime file is tried next.
        if (name.front() == ':') name.remove_prefix(1);
        if (auto zone = named(name)) return *zone;
    }
    if (auto rules = loadZoneFile(localtimeFile)) {
        std::string name = "localtime";
        std::error_code ec;
        // When the file is a symlink into a zoneinfo tree, the name is the part after "zoneinfo/";
        // for example, ".../zoneinfo/Europe/Paris" gives "Europe/Paris". Otherwise the name stays
        // "localtime".
        auto target = std::filesystem::read_symlink(localtimeFile, ec).string();
        auto marker = target.find("zoneinfo/");
        if (!ec && marker != std::string::npos) name = target.substr(marker + 9);
        return TimeZone(std::move(name), std::make_shared<const Rules>(std::move(*rules)));
    }
    // With no usable TZ and no readable localtime file, the zone is UTC.
    return utc();
}

TimeZone TimeZone::systemLocal() {
    const char* tz = std::getenv("TZ");
    return local(tz ? std::optional<std::string>(tz) : std::nullopt);
}

namespace {

// Returns the table type in force at utc, or null with useFooter set when the footer rule decides.
const TimeZone::Rules::Type* tableTypeAt(const TimeZone::Rules& rules, std::int64_t utc, bool& useFooter) {
    useFooter = false;
    if (rules.transitions.empty()) {
        if (rules.footer) {
            useFooter = true;
            return nullptr;
        }
        return &rules.types.front();
    }
    // Moments before the first transition use the first type.
    if (utc < rules.transitions.front()) return &rules.types.front();
    // At or after the last transition the footer decides when there is one; otherwise the last
    // table entry stays in force.
    if (utc >= rules.transitions.back() && rules.footer) {
        useFooter = true;
        return nullptr;
    }
    // upper_bound finds the first transition after utc, and the one before it is in force. With
    // transitions 100 and 200, utc 150 gives index 0, and utc 200 with no footer gives index 1.
    auto it = std::upper_bound(rules.transitions.begin(), rules.transitions.end(), utc);
    auto index = static_cast<std::size_t>(std::distance(rules.transitions.begin(), it)) - 1;
    return &rules.types[rules.typeIndex[index]];
}

}  // namespace

int TimeZone::offsetAt(Date moment) const {
    std::int64_t utc = wholeSeconds(moment);
    bool useFooter = false;
    const Rules::Type* type = tableTypeAt(*rules_, utc, useFooter);
    // type is never null when useFooter is false.
    if (!useFooter) return type->offset;
    const PosixRule& rule = *rules_->footer;
    return inDaylight(rule, utc) ? rule.daylightOffset : rule.standardOffset;
}

bool TimeZone::isDaylightSavingTime(Date moment) const {
    std::int64_t utc = wholeSeconds(moment);
    bool useFooter = false;
    const Rules::Type* type = tableTypeAt(*rules_, utc, useFooter);
    if (!useFooter) return type->daylight;
    return inDaylight(*rules_->footer, utc);
}

}  // namespace platform
