/*
 * Checks the texts KorvSession writes for a session. The status title writes a remaining time in
 * digit format 0 or unit format 1, or a kind symbol in place of the time. The menu detail text
 * gives the time left with its end time in 24-hour or AM/PM form. convertDateToString gives the
 * time left until a date. Each test uses a fresh harness whose virtual clock and UTC calendar fix
 * the end times shown.
 */
#include <gtest/gtest.h>

#include "core/StatusTitleFormat.h"
#include "tests/app/KorvSessionTestSupport.h"

namespace {

struct TitleCase {
    std::int64_t seconds;
    std::int64_t format;
    std::int64_t includeSeconds;
    const char* expected;
};

class StatusTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(StatusTitleTest, WritesTheRemainingTime) {
    SessionHarness h;
    const TitleCase& c = GetParam();
    // All four kind flags are false, so only the seconds, the seconds choice and the format decide
    // the text.
    EXPECT_EQ(h.session->returnDurationString(c.seconds, c.includeSeconds, false, false, false, false, c.format),
              c.expected);
}

// E.g. 3725 s is 1 h 2 min 5 s: format 0 gives " 01:02" without seconds and " 01:02:05" with them.
// With seconds and under an hour, 60 s drops the hours, giving " 01:00". Under a minute, 45 s
// shows as " 00:45" either way. 360000 s is 100 hours, so hours keep three digits. A count of 0
// gives the same symbol in both formats. Every time text starts with a blank.
INSTANTIATE_TEST_SUITE_P(
    Formats, StatusTitleTest,
    ::testing::Values(
        // Digits.
        TitleCase{0, 0, 0, "\u221E"}, TitleCase{0, 0, 1, "\u221E"},         //
        TitleCase{45, 0, 0, " 00:45"}, TitleCase{45, 0, 1, " 00:45"},       //
        TitleCase{60, 0, 0, " 00:01"}, TitleCase{60, 0, 1, " 01:00"},       //
        TitleCase{3600, 0, 0, " 01:00"}, TitleCase{3600, 0, 1, " 01:00:00"},  //
        TitleCase{3725, 0, 0, " 01:02"}, TitleCase{3725, 0, 1, " 01:02:05"},  //
        TitleCase{360000, 0, 1, " 100:00:00"},
        // Only 1 asks for seconds.
        TitleCase{3725, 0, 2, " 01:02"},
        // Units.
        TitleCase{45, 1, 0, " 45s"}, TitleCase{45, 1, 1, " 45s"},             //
        TitleCase{90, 1, 0, " 01m"}, TitleCase{90, 1, 1, " 01m 30s"},        //
        TitleCase{3725, 1, 0, " 1h 02m"}, TitleCase{3725, 1, 1, " 1h 02m 05s"},  //
        TitleCase{0, 1, 0, "\u221E"},
        // An unknown format writes no time.
        TitleCase{3725, 2, 1, ""}, TitleCase{45, -1, 0, ""},
        // The count is shown as a 32-bit number: 2^32 + 45 reads as 45.
        TitleCase{4294967341LL, 0, 0, " 00:45"}));

struct KindCase {
    bool appBased, trigger, clockBased, download;
    const char* expected;
};

class StatusTitleKindTest : public ::testing::TestWithParam<KindCase> {};

// Every format, including unknown 7, and every count, including 0, must give the same symbol, so
// the kind alone decides.
TEST_P(StatusTitleKindTest, ShowsTheKindSymbolWhateverTheTimeAndFormat) {
    SessionHarness h;
    const KindCase& c = GetParam();
    for (std::int64_t format : {0, 1, 7}) {
        for (std::int64_t seconds : {0, 45, 3725}) {
            EXPECT_EQ(h.session->returnDurationString(seconds, 1, c.appBased, c.trigger, c.clockBased, c.download,
                                                      format),
                      c.expected)
                << "format " << format << ", " << seconds << " s";
        }
    }
}

// Each case also sets every lower-ranked flag, so the order is shown: app-based before trigger,
// trigger before until-clock, until-clock before download.
INSTANTIATE_TEST_SUITE_P(Kinds, StatusTitleKindTest,
                         ::testing::Values(KindCase{true, true, true, true, "\U0001D5D4"},
                                           KindCase{false, true, true, true, "\U0001D5E7"},
                                           KindCase{false, false, true, true, "\u29D7"},
                                           KindCase{false, false, false, true, "\u2193"}));

// The clock starts at its day's midnight, so 90 s ends at 00:01, shown as "00:01" with the last
// argument true and as "12:01 AM" with false. App-based and trigger sessions, and a zero count,
// give the no-end text.
TEST(SessionDetailsTextTest, NamesTheKindOrTheTimeLeftWithTheEndTime) {
    SessionHarness h;
    const platform::Date none{};
    KorvSession& s = *h.session;
    EXPECT_EQ(s.returnDurationStringForMenu(500, true, false, false, false, none, true), "No end time");
    EXPECT_EQ(s.returnDurationStringForMenu(500, false, true, false, true, none, true), "No end time");
    EXPECT_EQ(s.returnDurationStringForMenu(500, false, false, false, true, none, true),
              "Until the download completes");
    EXPECT_EQ(s.returnDurationStringForMenu(0, false, false, false, false, none, true), "No end time");

    EXPECT_EQ(s.returnDurationStringForMenu(45, false, false, false, false, none, true), "45s remaining (00:00)");
    EXPECT_EQ(s.returnDurationStringForMenu(90, false, false, false, false, none, true), "01m 30s remaining (00:01)");
    EXPECT_EQ(s.returnDurationStringForMenu(90, false, false, false, false, none, false),
              "01m 30s remaining (12:01 AM)");
    EXPECT_EQ(s.returnDurationStringForMenu(5 * 3600 + 7, false, false, false, false, none, false),
              "5h 00m 07s remaining (5:00 AM)");
}

TEST(SessionDetailsTextTest, UntilClockCountsToTheEndDateAndShowsIt) {
    SessionHarness h;
    // The end is 13 h 30 min 0.9 s ahead; the fraction is dropped, giving "13h 30m 00s".
    const platform::Date end = h.clock.now() + (13 * 3600 + 30 * 60 + 0.9);
    // The seconds argument does not count for an until-clock session, not even 0.
    EXPECT_EQ(h.session->returnDurationStringForMenu(0, false, false, true, false, end, true),
              "13h 30m 00s remaining (13:30)");
    EXPECT_EQ(h.session->returnDurationStringForMenu(99, false, false, true, false, end, false),
              "13h 30m 00s remaining (1:30 PM)");
}

TEST(SessionTitleForDateTest, ShowsTheTimeLeftWithoutTheClockSymbol) {
    SessionHarness h;
    // 3725.7 s is cut to 3725, that is 01:02:05. The second argument does not change this digit
    // text.
    const platform::Date end = h.clock.now() + 3725.7;
    EXPECT_EQ(h.session->convertDateToString(end, true, 0, true), " 01:02:05");
    EXPECT_EQ(h.session->convertDateToString(end, false, 0, true), " 01:02:05");
    EXPECT_EQ(h.session->convertDateToString(end, true, 1, false), " 1h 02m");
    // Half a second ahead counts as no time left and gives the same symbol as a zero count.
    EXPECT_EQ(h.session->convertDateToString(h.clock.now() + 0.5, true, 0, false), "\u221E");
}

}  // namespace
