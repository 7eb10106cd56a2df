// What a notification sounds like and how long a reminder waits, without a launch.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "features/notifications/NotificationRule.h"

namespace {

// useSound gates every sound, while sessionStateSound gates only starts and ends. With no pop-up
// the result is Silent. Choosing the system default turns Played into SystemDefault.
TEST(NotificationRule, StartsAndEndsAnswerToBothBoxesAndEverythingElseToTheSoundBox) {
    using enum NotificationSound;
    struct Case {
        const char* what;
        NotificationSoundFacts facts;
        NotificationSound sound;
    };
    // sessionState, useSound, sessionStateSound, hasSoundChoice, systemDefaultChosen
    const Case cases[] = {
        {"a start with both boxes, a built-in sound", {true, true, true, true, false}, Played},
        {"a start with both boxes, the system's sound", {true, true, true, true, true}, SystemDefault},
        {"a start without the starts-and-ends box", {true, true, false, true, false}, Silent},
        {"a start without the sound box", {true, false, true, true, false}, Silent},
        {"a start without the sound box, the system's sound", {true, false, true, true, true}, Silent},
        {"a reminder without the starts-and-ends box", {false, true, false, true, false}, Played},
        {"a reminder with the system's sound", {false, true, false, true, true}, SystemDefault},
        {"a reminder without the sound box", {false, false, true, true, false}, Silent},
        {"no sound pop-up given", {true, true, true, false, false}, Silent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notificationSoundFor(c.facts), c.sound) << c.what;
    }
}

// Zero or negative minutes fall back to 3600 seconds. Large values are capped so the product stays
// within int64: kMax / 60 + 1 minutes would overflow when multiplied by 60, and it gives kMax / 60
// * 60, the same as kMax.
TEST(NotificationRule, AReminderWaitsTheTypedMinutesOrAnHour) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t typed;
        int64_t seconds;
    };
    const Case cases[] = {
        {1, 60}, {5, 300}, {0, 3600}, {-3, 3600}, {kMax, kMax / 60 * 60}, {kMax / 60 + 1, kMax / 60 * 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reminderIntervalSeconds(c.typed), c.seconds) << c.typed;
    }
}

}  // namespace
