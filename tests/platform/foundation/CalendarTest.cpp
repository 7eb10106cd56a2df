/*
 * Checks the platform Calendar and TimeZone against fixed UTC instants. It covers splitting a Date
 * into DateComponents, building Dates back from components with carry-over and clock-change rules,
 * day arithmetic, and formatting and parsing with patterns. It also covers resolving zone names
 * and the local zone. Cases that need a named zone skip the test, or drop just that case, when the
 * zone's data file is absent under TimeZone::zoneinfoFolder; fixed-offset zones such as
 * "UTC+02:00" always run. The last test compares zone-file tables with equivalent POSIX rule
 * strings over decades of instants.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Calendar.h"

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::TimeZone;

namespace {

// Only checks that the name exists as a relative path under the zoneinfo folder, so
// "Europe/Berlin" means the file Europe/Berlin there; whether the file parses is left to the
// tests.
bool hasZoneFile(const char* name) {
    return std::filesystem::exists(std::filesystem::path(TimeZone::zoneinfoFolder) / name);
}

// Expands to a bare if statement whose body is GTEST_SKIP, which returns from the test, so it must
// stand as its own statement in a test body; an else written right after it would attach to this
// if.
#define REQUIRE_ZONE(name) \
    if (!hasZoneFile(name)) GTEST_SKIP() << "time zone data for " << name << " not installed"

// 2024-01-15 12:34:56 UTC, a Monday.
constexpr double kMondayNoonish = 1705322096;
// 2024-07-01 00:00:00 UTC, a Monday.
constexpr double kJulyFirst = 1719792000;
// Berlin's clock changes of 2024, both at 01:00 UTC.
constexpr double kBerlinSpringForward = 1711846800;
// At 01:00 UTC Berlin jumps from 02:00 to 03:00 in spring and falls from 03:00 back to 02:00 in
// autumn, so the second before each change reads 01:59:59 and 02:59:59 local, as the cases below
// expect.
constexpr double kBerlinFallBack = 1729990800;

}  // namespace

// The expected DateComponents are year, month, day, hour, minute, second and weekday, with weekday
// counted from 1 for Sunday: 1970-01-01, a Thursday, gives 5.
struct ComponentsCase {
    const char* zone;
    double seconds;
    DateComponents expected;
};

TEST(CalendarTest, ComponentsInEachKindOfZone) {
    const ComponentsCase cases[] = {
        {"UTC", kMondayNoonish, {2024, 1, 15, 12, 34, 56, 2}},
        {"UTC", 0, {1970, 1, 1, 0, 0, 0, 5}},
        {"UTC", -1, {1969, 12, 31, 23, 59, 59, 4}},
        {"UTC+02:00", kMondayNoonish, {2024, 1, 15, 14, 34, 56, 2}},
        {"UTC-05:30", kJulyFirst, {2024, 6, 30, 18, 30, 0, 1}},
        {"Europe/Berlin", kMondayNoonish, {2024, 1, 15, 13, 34, 56, 2}},
        {"Europe/Berlin", kJulyFirst, {2024, 7, 1, 2, 0, 0, 2}},
        {"Europe/Berlin", kBerlinSpringForward - 1, {2024, 3, 31, 1, 59, 59, 1}},
        {"Europe/Berlin", kBerlinSpringForward, {2024, 3, 31, 3, 0, 0, 1}},
        {"Europe/Berlin", kBerlinFallBack - 1, {2024, 10, 27, 2, 59, 59, 1}},
        {"Europe/Berlin", kBerlinFallBack, {2024, 10, 27, 2, 0, 0, 1}},
        {"Australia/Sydney", kMondayNoonish, {2024, 1, 15, 23, 34, 56, 2}},
        {"Australia/Sydney", kJulyFirst, {2024, 7, 1, 10, 0, 0, 2}},
        // 2100-07-01 12:00 UTC: beyond the file's table, from its rule.
        {"Europe/Berlin", 4118126400, {2100, 7, 1, 14, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        // Only names with a slash need a data file; a missing file drops that one case without
        // skipping the whole test, so "UTC" and the fixed offsets still run.
        if (std::string(c.zone).find('/') != std::string::npos && !hasZoneFile(c.zone)) continue;
        Calendar calendar(c.zone);
        EXPECT_EQ(calendar.components(Date{c.seconds}), c.expected) << c.zone << " at " << c.seconds;
    }
}

// dateFromComponents normalises out-of-range fields instead of rejecting them, and components then
// reports the normalised date with a weekday computed afresh.
TEST(CalendarTest, DateFromComponentsInvertsComponentsAndCarriesOver) {
    Calendar calendar("UTC+02:00");
    EXPECT_EQ(calendar.dateFromComponents({2024, 1, 15, 14, 34, 56}).seconds, kMondayNoonish);
    // Month 13 and day 0 carry into the neighbours; the weekday field is ignored.
    EXPECT_EQ(calendar.components(calendar.dateFromComponents({2023, 13, 1, 0, 0, 0, 3})),
              (DateComponents{2024, 1, 1, 0, 0, 0, 2}));
    // Day 0 of March is February 29th in the leap year 2024, and hour 25 adds a day and an hour,
    // landing on March 1st at 01:00, a Friday (weekday 6).
    EXPECT_EQ(calendar.components(calendar.dateFromComponents({2024, 3, 0, 25, 0, 0})),
              (DateComponents{2024, 3, 1, 1, 0, 0, 6}));  // 2024-02-29 + 25 hours
}

// Local times in the gap or overlap of a clock change resolve to one answer each: a skipped time
// moves forward, a repeated time takes its earlier, summer-time instance.
TEST(CalendarTest, WallTimesAroundClockChanges) {
    REQUIRE_ZONE("Europe/Berlin");
    Calendar calendar("Europe/Berlin");
    // 02:30 does not exist on the spring day: it moves forward by the hour skipped.
    EXPECT_EQ(calendar.components(calendar.dateFromComponents({2024, 3, 31, 2, 30, 0})),
              (DateComponents{2024, 3, 31, 3, 30, 0, 1}));
    // 02:30 happens twice on the autumn day: the first (summer time) one is meant.
    EXPECT_EQ(calendar.dateFromComponents({2024, 10, 27, 2, 30, 0}).seconds, kBerlinFallBack - 1800);
    // 03:30 on the autumn day happens only once, in winter time at +1, which is 02:30 UTC, 5400
    // seconds after the 01:00 UTC change; 02:30 summer time above is 00:30 UTC, 1800 seconds
    // before it.
    EXPECT_EQ(calendar.dateFromComponents({2024, 10, 27, 3, 30, 0}).seconds, kBerlinFallBack + 5400);
}

TEST(CalendarTest, AddingDaysKeepsTheWallClockTimeAcrossClockChanges) {
    REQUIRE_ZONE("Europe/Berlin");
    Calendar calendar("Europe/Berlin");
    Date saturdayNoon = calendar.dateFromComponents({2024, 3, 30, 12, 0, 0});
    // Adding one day across the spring change keeps the noon wall time, so only 23 hours pass; the
    // extra quarter second survives, so fractional seconds are kept.
    Date sundayNoon = calendar.addingDays(saturdayNoon + 0.25, 1);
    EXPECT_EQ(sundayNoon - saturdayNoon, 23 * 3600 + 0.25);
    // Stepping back one day returns exactly to the starting instant, so a negative count undoes
    // the forward step here.
    EXPECT_EQ(calendar.addingDays(sundayNoon, -1), saturdayNoon + 0.25);
    // Three days after Saturday March 30th is Tuesday April 2nd (weekday 3), still at 12:00 even
    // though the clock changed in between.
    EXPECT_EQ(calendar.components(calendar.addingDays(saturdayNoon, 3)), (DateComponents{2024, 4, 2, 12, 0, 0, 3}));
}

TEST(CalendarTest, StartOfDayAndTodayAtUseTheCalendarsZone) {
    Calendar calendar("UTC+02:00");
    // The day is judged in the calendar's +2 zone, not in UTC: this instant is already July 1st
    // there, so the day starts at 22:00 UTC on June 30th, kJulyFirst - 7200, and 08:15 falls 8 h
    // 15 min later.
    Date lateEvening{kJulyFirst - 3600};  // 23:00 UTC on June 30th is 01:00 on July 1st at +2
    EXPECT_EQ(calendar.startOfDay(lateEvening).seconds, kJulyFirst - 7200);
    EXPECT_EQ(calendar.todayAt(8, 15, lateEvening).seconds, kJulyFirst - 7200 + 8 * 3600 + 15 * 60);
}

// HH gives a zero-padded 24-hour value and H an unpadded one. h and hh give a 12-hour value in
// which hours 0 and 12 both show as 12, and a adds AM or PM. Quoted text is copied literally.
TEST(CalendarTest, FormatsThePatternsInUse) {
    Calendar calendar("UTC");
    struct Case {
        double seconds;
        const char* pattern;
        const char* expected;
    };
    const double midnight = 1719792000;  // 2024-07-01 00:00:00
    const Case cases[] = {
        {midnight + 9 * 3600 + 5 * 60, "HH:mm", "09:05"},
        {midnight + 9 * 3600 + 5 * 60, "h:mm a", "9:05 AM"},
        {midnight + 9 * 3600 + 5 * 60, "hh:mm a", "09:05 AM"},
        {midnight, "h:mm a", "12:00 AM"},
        {midnight + 12 * 3600, "h:mm a", "12:00 PM"},
        {midnight + 23 * 3600 + 59 * 60, "hh:mm a", "11:59 PM"},
        {midnight + 7 * 3600 + 8 * 60 + 9, "MM-dd HH:mm:ss", "07-01 07:08:09"},
        {midnight, "yyyy-MM-dd 'at' H", "2024-07-01 at 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(calendar.format(Date{c.seconds}, c.pattern), c.expected) << c.pattern;
}

// parse sets only the fields the pattern names and takes the rest from 2000-01-01 00:00:00 in the
// calendar's zone, so every result lies in that reference year.
TEST(CalendarTest, ParsesOntoTheReferenceDate) {
    Calendar calendar("UTC+02:00");
    auto reference = [&](int month, int day, int hour, int minute, int second) {
        return calendar.dateFromComponents({2000, month, day, hour, minute, second});
    };
    struct Case {
        const char* text;
        const char* pattern;
        Date expected;
    };
    // The AM/PM marker matches regardless of case ("pm"), HH accepts a single digit, and February
    // 29th parses because 2000 is a leap year.
    const Case cases[] = {
        {"12:00 AM", "h:mm a", reference(1, 1, 0, 0, 0)},
        {"12:00 PM", "h:mm a", reference(1, 1, 12, 0, 0)},
        {"1:05 pm", "h:mm a", reference(1, 1, 13, 5, 0)},
        {"11:59 PM", "hh:mm a", reference(1, 1, 23, 59, 0)},
        {"09:30", "HH:mm", reference(1, 1, 9, 30, 0)},
        {"9:30", "HH:mm", reference(1, 1, 9, 30, 0)},
        {"23:59", "HH:mm", reference(1, 1, 23, 59, 0)},
        {"02-29 10:11:12", "MM-dd HH:mm:ss", reference(2, 29, 10, 11, 12)},
    };
    for (const auto& c : cases) {
        auto parsed = calendar.parse(c.text, c.pattern);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
    // Pins the reference day itself: midnight at +2 is two hours before the UTC midnight that
    // starts the year 2000.
    EXPECT_EQ(reference(1, 1, 0, 0, 0).seconds, 946684800 - 7200);
}

// Unlike dateFromComponents, parse does not carry out-of-range values. It returns an empty
// optional for out-of-range fields, impossible dates, trailing or non-digit text, empty input,
// three-digit hours, a missing or unknown marker, and 12-hour values outside 1 to 12.
TEST(CalendarTest, RejectsTextThatIsNotAValidTime) {
    Calendar calendar("UTC");
    const std::pair<const char*, const char*> cases[] = {
        {"24:00", "HH:mm"},          {"12:60", "HH:mm"},     {"ab:cd", "HH:mm"},
        {"", "HH:mm"},               {"9:15x", "HH:mm"},     {"9:15", "h:mm a"},
        {"13:00 PM", "h:mm a"},      {"0:30 AM", "h:mm a"},  {"10:00 XM", "hh:mm a"},
        {"02-30 10:00:00", "MM-dd HH:mm:ss"},  {"13-01 10:00:00", "MM-dd HH:mm:ss"},
        {"01-01 10:00:60", "MM-dd HH:mm:ss"},  {"123:00", "HH:mm"},
    };
    for (const auto& [text, pattern] : cases) EXPECT_FALSE(calendar.parse(text, pattern)) << text;
}

// named accepts UTC or GMT offsets written as +HH:MM, +HHMM or +H. It returns empty for an hour of
// 25, minutes above 59, unknown names, absolute paths, paths that climb with "..", and the empty
// string.
TEST(CalendarTest, ZoneNames) {
    EXPECT_EQ(TimeZone::named("UTC+02:00")->offsetAt(Date{0}), 7200);
    EXPECT_EQ(TimeZone::named("GMT-0530")->offsetAt(Date{0}), -19800);
    EXPECT_EQ(TimeZone::named("UTC-5")->offsetAt(Date{0}), -18000);
    EXPECT_EQ(TimeZone::fixed(3600).name(), "UTC+01:00");
    for (const char* bad : {"UTC+25:00", "UTC+2:75", "Nowhere/Special", "../../etc/passwd", "/etc/localtime", ""}) {
        EXPECT_FALSE(TimeZone::named(bad)) << bad;
    }
    // An unknown zone falls back to UTC rather than failing.
    EXPECT_EQ(Calendar("Nowhere/Special").timeZone().name(), "UTC");
}

// local takes the TZ value when one is given, here with a leading colon that is accepted.
// Otherwise it reads the file passed as the second argument, and it falls back to UTC when neither
// yields a zone.
TEST(CalendarTest, LocalZoneComesFromTzOrTheLocaltimeFile) {
    EXPECT_EQ(TimeZone::local(std::string(":UTC+03:00"), "/nonexistent").offsetAt(Date{0}), 10800);
    EXPECT_EQ(TimeZone::local(std::nullopt, "/nonexistent").name(), "UTC");
    REQUIRE_ZONE("Europe/Berlin");
    auto fromFile = TimeZone::local(std::nullopt, std::filesystem::path(TimeZone::zoneinfoFolder) / "Europe/Berlin");
    EXPECT_EQ(fromFile.offsetAt(Date{kJulyFirst}), 7200);
    EXPECT_TRUE(fromFile.isDaylightSavingTime(Date{kJulyFirst}));
    EXPECT_FALSE(fromFile.isDaylightSavingTime(Date{kMondayNoonish}));
}

// The zone files' tables and the POSIX rules describing the same zones must
// agree on every offset for the years both cover.
TEST(CalendarTest, ZoneFileTablesAgreeWithTheirRules) {
    struct Case {
        const char* file;
        const char* rule;
        int fromYear;
    };
    // Each comparison starts at fromYear and runs to 2045, so only the years in that span must
    // agree.
    const Case cases[] = {
        {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", 1997},
        {"America/New_York", "EST5EDT,M3.2.0,M11.1.0", 2008},
        {"Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3", 2009},
    };
    int checked = 0;
    for (const auto& c : cases) {
        auto file = TimeZone::named(c.file);
        // A zone missing from the system is skipped. If all are missing, checked stays 0 and the
        // test reports a skip instead of passing with nothing compared.
        if (!file) continue;
        auto rule = TimeZone::named(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        Calendar utc("UTC");
        double from = utc.dateFromComponents({c.fromYear, 1, 1, 0, 0, 0}).seconds;
        double to = utc.dateFromComponents({2045, 1, 1, 0, 0, 0}).seconds;
        // The step is seven half-hours plus 17 seconds, 12617 seconds, so samples drift across the
        // minutes of the day instead of repeating one clock time.
        for (double t = from; t < to; t += 1800 * 7 + 17) {
            ASSERT_EQ(file->offsetAt(Date{t}), rule->offsetAt(Date{t})) << c.file << " at " << t;
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no time zone data installed";
}
