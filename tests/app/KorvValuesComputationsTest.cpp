/*
 * Checks the value helpers reached through ValuesHarness. These cover splitting seconds into day,
 * hour, minute and second texts; inclusive IPv4 and IPv6 range checks; cubic easing, distance,
 * bounded random integers and the move event constant; and turning a time-of-day text into a date,
 * plus day arithmetic. Each test builds its own harness, and the date test advances the harness
 * clock.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/app/KorvValuesTestSupport.h"

namespace {

using Texts = std::array<std::string, 4>;

// 90061 = 86400 + 3600 + 60 + 1, so every unit is singular. Minutes and seconds always take two
// digits, days and hours do not, and 2678400 s is exactly 31 days.
TEST(DurationTextsTest, SplitsSecondsIntoFourUnitTexts) {
    ValuesHarness h;
    const struct {
        std::int64_t seconds;
        Texts expected;
    } cases[] = {
        {61, {"0 days", "0 hours", "01 minute", "01 second"}},
        {0, {"0 days", "0 hours", "00 minutes", "00 seconds"}},
        {90061, {"1 day", "1 hour", "01 minute", "01 second"}},
        {2678400, {"31 days", "0 hours", "00 minutes", "00 seconds"}},
        {36000 + 600 + 59, {"0 days", "10 hours", "10 minutes", "59 seconds"}},
        {7 * 60 + 5, {"0 days", "0 hours", "07 minutes", "05 seconds"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.values->calculateDaysHrsMinsSecsFromSecs(c.seconds), c.expected) << c.seconds << " s";
    }
}

TEST(DurationTextsTest, EachFigureTakesItsUnitsSingularOrPluralWithoutATrailingBlank) {
    ValuesHarness h;
    // A translation whose day unit also ends the figure's text.
    h.strings.set("gen_use_day", "d");
    h.strings.set("gen_use_days", "dd");
    // The figure and its unit are joined by a single blank, with nothing after the unit.
    EXPECT_EQ(h.values->calculateDaysHrsMinsSecsFromSecs(2 * 86400)[0], "2 dd");
    EXPECT_EQ(h.values->calculateDaysHrsMinsSecsFromSecs(86400)[0], "1 d");
}

// Bounds are inclusive. Reversed bounds match no address, and an address or bound that does not
// parse gives false.
TEST(IpRangeTest, IPv4BoundsAreInclusiveAndOrdered) {
    ValuesHarness h;
    const struct {
        const char *address, *lower, *upper;
        bool inside;
    } cases[] = {
        {"192.168.1.50", "192.168.1.1", "192.168.1.100", true},
        {"192.168.1.1", "192.168.1.1", "192.168.1.100", true},
        {"192.168.1.100", "192.168.1.1", "192.168.1.100", true},
        {"192.168.1.101", "192.168.1.1", "192.168.1.100", false},
        {"192.168.0.255", "192.168.1.0", "192.168.1.255", false},
        {"10.0.0.5", "192.168.1.100", "192.168.1.1", false},  // bounds reversed
        {"200.0.0.1", "9.0.0.0", "10.0.0.0", false},          // compared as numbers, not texts
        {"9.200.0.0", "9.0.0.0", "10.0.0.0", true},
        {"10.1", "10.0.0.0", "10.0.0.255", true},  // the converter's short form: 10.0.0.1
        {"not an address", "0.0.0.0", "255.255.255.255", false},
        {"10.0.0.1", "", "255.255.255.255", false},
        {"10.0.0.1", "0.0.0.0", "10.0.0.300", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.values->ipv4AddressIsBetween(c.address, c.lower, c.upper), c.inside)
            << c.address << " in " << c.lower << " .. " << c.upper;
    }
}

TEST(IpRangeTest, ConvertIpAddressAnswersHostOrderOrInvalid) {
    ValuesHarness h;
    // The first part is the highest byte: 192, 168, 1, 2 are C0, A8, 01, 02.
    EXPECT_EQ(h.values->convertIpAddress("192.168.1.2"), 0xC0A80102u);
    EXPECT_EQ(h.values->convertIpAddress("255.255.255.255"), 0xFFFFFFFFu);
    // Five parts, or an IPv6 address, give no value.
    EXPECT_EQ(h.values->convertIpAddress("1.2.3.4.5"), std::nullopt);
    EXPECT_EQ(h.values->convertIpAddress("::1"), std::nullopt);
}

// Hex digits in either case parse. An IPv4 bound, or text that is not an address, gives false.
TEST(IpRangeTest, IPv6ComparesAs128BitNumbers) {
    ValuesHarness h;
    const struct {
        const char *address, *lower, *upper;
        bool inside;
    } cases[] = {
        {"2001:db8::5", "2001:db8::1", "2001:db8::ff", true},
        {"2001:db8::1", "2001:db8::1", "2001:db8::ff", true},
        {"2001:db8::ff", "2001:db8::1", "2001:db8::ff", true},
        {"2001:db8::100", "2001:db8::1", "2001:db8::ff", false},
        // The high half decides unless equal; the low half then decides.
        {"2001:db8:0:1::", "2001:db8::ffff:ffff:ffff:ffff", "2001:db8:0:2::", true},
        {"2001:db8::ffff:ffff:ffff:fffe", "2001:db8::ffff:ffff:ffff:ffff", "2001:db8:0:2::", false},
        {"8000::", "::1", "ffff::", true},  // unsigned: the top bit is no sign
        {"2001:db8::5", "2001:db8::ff", "2001:db8::1", false},
        {"2001:DB8::5", "2001:db8::1", "2001:db8::ff", true},
        {"garbage", "::", "ffff::", false},
        {"::1", "::", "192.168.1.1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.values->ipv6AddressIsBetween(c.address, c.lower, c.upper), c.inside)
            << c.address << " in " << c.lower << " .. " << c.upper;
    }
}

TEST(CursorGlideTest, EasingIsContinuousAndSymmetric) {
    ValuesHarness h;
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},   {0.25f, 0.0625f}, {0.5f, 0.5f},
                                             {0.75f, 0.9375f}, {1.0f, 1.0f},    {0.1f, 0.004f}};
    for (const auto& [t, expected] : cases) {
        EXPECT_FLOAT_EQ(h.values->cubicEaseInOut(t), expected) << t;
    }
    // Just below the switch point the value is already 0.5, so the two halves meet.
    EXPECT_NEAR(h.values->cubicEaseInOut(0.4999999f), 0.5f, 1e-5f);
    // f(0.3) + f(0.7) = 1 shows the curve's symmetry about (0.5, 0.5).
    EXPECT_NEAR(h.values->cubicEaseInOut(0.3f) + h.values->cubicEaseInOut(0.7f), 1.0f, 1e-6f);
}

TEST(CursorGlideTest, DistanceRandomAndMoveEvent) {
    ValuesHarness h;
    // dx 3 and dy 4 give a distance of 5 in both overloads.
    EXPECT_FLOAT_EQ(h.values->distanceBetweenPoint(1, 2, 4, 6), 5.0f);
    EXPECT_FLOAT_EQ(h.values->distanceBetweenPoint({4, 6}, {1, 2}), 5.0f);
    EXPECT_EQ(h.values->getMoveEventConstant(), 5u);
    bool sawMinimum = false, sawMaximum = false;
    // 400 draws must stay inside −2..2 and reach both ends, so both bounds are inclusive.
    for (int i = 0; i < 400; ++i) {
        const auto n = h.values->randomNumberBetween(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        sawMinimum |= n == -2;
        sawMaximum |= n == 2;
    }
    EXPECT_TRUE(sawMinimum && sawMaximum);
    EXPECT_EQ(h.values->randomNumberBetween(7, 7), 7);
}

TEST(DateHelpersTest, TimeOfDayTodayAndDayArithmetic) {
    ValuesHarness h;
    h.clock.advance(3 * 86400 + 5 * 3600 + 17);  // 2024-01-04 05:00:17 UTC
    // Midnight of the advanced clock's day; the "00:00" case below gives exactly this value.
    const double day = 1704067200.0 + 3 * 86400;
    EXPECT_EQ(h.values->dateFromTimeString("08:30").seconds, day + 8 * 3600 + 30 * 60);
    EXPECT_EQ(h.values->dateFromTimeString("00:00").seconds, day);
    // Single-digit hour and minute parse.
    EXPECT_EQ(h.values->dateFromTimeString("7:5").seconds, day + 7 * 3600 + 5 * 60);
    // A non-numeric hour counts as 0, leaving only the 15 minutes.
    EXPECT_EQ(h.values->dateFromTimeString("x:15").seconds, day + 15 * 60);
    // With no minute part, the minute counts as 0.
    EXPECT_EQ(h.values->dateFromTimeString("9").seconds, day + 9 * 3600);

    const platform::Date date{day + 3600};
    // Whole days of 86400 s are added or, when negative, subtracted.
    EXPECT_EQ(h.values->addOrSubtractDaysFromDate(2, date).seconds, date.seconds + 2 * 86400);
    EXPECT_EQ(h.values->addOrSubtractDaysFromDate(-4, date).seconds, date.seconds - 4 * 86400);
}

}  // namespace
