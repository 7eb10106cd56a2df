// Which clock the person's locale reads times on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/LocaleClock.h"

namespace {

TEST(LocaleClockTest, TheLocalesTimeFormatTellsTheClock) {
    struct Case {
        const char* format;
        bool twentyFour;
    };
    for (const Case& c : {Case{"%H:%M:%S", true},       // C, C.UTF-8
                          Case{"%T", true},             // de_DE
                          Case{"%k.%M", true},
                          Case{"%r", false},            // en_US
                          Case{"%I:%M:%S %p", false},
                          Case{"%l:%M %p", false}}) {
        EXPECT_EQ(platform::host::timeFormatIs24Hour(c.format), c.twentyFour) << c.format;
    }
}

// The test changes LC_ALL for the whole process. It saves the old value first and restores it at
// the end, or unsets the variable if there was none, so later tests in the process see the
// environment as it was.
TEST(LocaleClockTest, CUtf8ReadsTimesOnA24HourClock) {
    const char* before = std::getenv("LC_ALL");
    // The value is copied because the pointer getenv returns may be invalidated when setenv
    // changes the same variable.
    const std::string kept = before ? before : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(platform::host::environmentLocaleUses24HourClock());
    setenv("LC_ALL", "no_SUCH.locale", 1);
    EXPECT_TRUE(platform::host::environmentLocaleUses24HourClock()) << "an unknown locale reads as C";
    if (before) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
