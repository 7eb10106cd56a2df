/*
 * Checks readTypedTimeOfDay against a table of typed texts. The table covers the separators and
 * compact digit forms it accepts and the AM/PM marks that fold a 12-hour time into a 24-hour
 * value. It also lists texts that must be refused with no value, such as out-of-range fields,
 * wrong digit counts and stray characters.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/TypedTime.h"

using platform::readTypedTimeOfDay;
using platform::TimeOfDay;

namespace {

// One row holds the typed text and the time it should read as, or nullopt when the text must be
// refused.
struct TypedCase {
    const char* text;
    std::optional<TimeOfDay> read;
};

TEST(TypedTimeTest, ReadsEachFormAClockWritesAndRefusesTheRest) {
    // Compact digits split from the right in pairs: 930 reads as 9:30 and 170030 as 17:00:30,
    // while 170 would need 1:70. With a mark the hour must lie from 1 to 12, which refuses 13 PM
    // and 0 am, and 12 AM reads as hour 0.
    const TypedCase cases[] = {
        {"17:00", TimeOfDay{17, 0, 0}},
        {"1700", TimeOfDay{17, 0, 0}},
        {"17.00", TimeOfDay{17, 0, 0}},
        {"17h00", TimeOfDay{17, 0, 0}},
        {"17", TimeOfDay{17, 0, 0}},
        {"930", TimeOfDay{9, 30, 0}},
        {"9:05", TimeOfDay{9, 5, 0}},
        {" 08:15 ", TimeOfDay{8, 15, 0}},
        {"17:00:30", TimeOfDay{17, 0, 30}},
        {"170030", TimeOfDay{17, 0, 30}},
        {"5:00 PM", TimeOfDay{17, 0, 0}},
        {"5 pm", TimeOfDay{17, 0, 0}},
        {"5:00p", TimeOfDay{17, 0, 0}},
        {"12:30 a.m.", TimeOfDay{0, 30, 0}},
        {"12:00 PM", TimeOfDay{12, 0, 0}},
        {"11:59:59 pm", TimeOfDay{23, 59, 59}},
        {"5:00", TimeOfDay{5, 0, 0}},  // no mark: the hours count to 23
        {"00:00", TimeOfDay{0, 0, 0}},
        // Not a time.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"PM", std::nullopt},
        {"24:00", std::nullopt},
        {"17:60", std::nullopt},
        {"170", std::nullopt},  // 1:70
        {"17:5", std::nullopt},
        {"17:", std::nullopt},
        {":30", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"1234567", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"0 am", std::nullopt},
        {"17:00 x", std::nullopt},
        {"-5:00", std::nullopt},
    };
    for (const auto& c : cases) {
        // Streaming the text names the failing row, which the loop would otherwise hide.
        EXPECT_EQ(readTypedTimeOfDay(c.text), c.read) << '"' << c.text << '"';
    }
}

}  // namespace
