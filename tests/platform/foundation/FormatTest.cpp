/*
 * Checks platform::format, which fills printf-style patterns (%@, %d, %f and others) from a vector
 * of FormatArg values. The cases cover flags, width, precision and positional %n$ references. They
 * also check that arguments of the wrong kind are converted, and that unknown or unmatched
 * placeholders become text instead of an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/foundation/Format.h"

using platform::format;
using platform::FormatArg;

struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(FormatTest, SubstitutesTypedArguments) {
    // Widths count characters, not bytes, so "é" gets two spaces of padding at width 3. %u of -1
    // prints the 64-bit wrap-around value.
    const std::vector<FormatCase> cases = {
        {"Session ends at %@", {"10:30"}, "Session ends at 10:30"},
        {"%i minutes and %li seconds", {5, std::int64_t{7}}, "5 minutes and 7 seconds"},
        {"%d / %ld / %lld / %u", {-3, 4L, 5LL, 6u}, "-3 / 4 / 5 / 6"},
        {"%02d:%02d", {7, 5}, "07:05"},
        {"%02d", {123}, "123"},
        {"%05d|%3i|%02u", {-42, 7, -1}, "-0042|  7|18446744073709551615"},
        {"%.02f%%", {12.346}, "12.35%"},
        {"%.2f GB", {2.0}, "2.00 GB"},
        {"%f", {1.5}, "1.500000"},
        {"%5d|%-5d|%+d", {42, 42, 42}, "   42|42   |+42"},
        {"%5@|%-5@|", {"ab", "ab"}, "   ab|ab   |"},
        {"%.3s", {"Korvane"}, "Kor"},
        {"%2$@ %1$@", {"world", "hello"}, "hello world"},
        {"100%% sure", {}, "100% sure"},
        {"Ünïcödé %@ ✓", {"Zoë"}, "Ünïcödé Zoë ✓"},
        {"%3@|", {"é"}, "  é|"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(FormatTest, ConvertsArgumentsOfTheWrongKind) {
    // Strings given to %d are read from their leading number, skipping leading spaces and ignoring
    // trailing text. They give 0 when there is no number and clamp at the 64-bit maximum. Doubles
    // are truncated toward zero, and %@ prints whole doubles without decimals and true as 1.
    const std::vector<FormatCase> cases = {
        {"%d", {"42 minutes"}, "42"},
        {"%d", {"  -7x"}, "-7"},
        {"%d", {"minutes"}, "0"},
        {"%d", {""}, "0"},
        {"%d", {"99999999999999999999999"}, "9223372036854775807"},
        {"%d", {3.99}, "3"},
        {"%d", {-3.99}, "-3"},
        {"%.1f", {"2.25 hours"}, "2.2"},
        {"%.1f", {"hours"}, "0.0"},
        {"%.1f", {3}, "3.0"},
        {"%@", {3}, "3"},
        {"%@", {2.5}, "2.5"},
        {"%@", {3.0}, "3"},
        {"%@", {true}, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(FormatTest, ToleratesMismatchedArgumentsAndUnknownPlaceholders) {
    // A missing argument prints nothing and extra ones are ignored. %s acts like %@, and unknown
    // or unfinished specifiers are copied out unchanged.
    const std::vector<FormatCase> cases = {
        {"%@ and %@", {"one"}, "one and "},
        {"%d%%", {}, "%"},
        {"%@", {"one", "two", 3}, "one"},
        {"%3$@", {"one"}, ""},
        {"%s", {"text"}, "text"},
        {"%x %n %", {1}, "%x %n %"},
        {"%-", {1}, "%-"},
        {"%.", {1}, "%."},
        {"50% off %@", {"today"}, "50% off today"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(FormatTest, HugeWidthsAreCapped) {
    // Width and precision are each capped at 1000: the width case gives 1000 characters, and the
    // precision case gives "1." and 1000 decimals.
    EXPECT_EQ(format("%99999999999d", {1}).size(), 1000u);
    EXPECT_EQ(format("%.99999999f", {1.0}).size(), 1002u);  // "1." and 1000 decimals
}
