// What the start-and-end key and the end key do, without a launch.

#include <gtest/gtest.h>

#include "features/hotkeys/HotkeyRule.h"

namespace {

// Without a session, start-and-end starts and end beeps. With a session, start-and-end ends, or
// ends then starts when starting again is chosen, while end only ends. In a Trigger session both
// keys ask to disable triggers, whatever is chosen.
TEST(HotkeyRule, TheSessionKeysEndWhatRunsAndLeaveTriggerSessionsToThePerson) {
    using enum SessionKeyStep;
    struct Case {
        const char* what;
        SessionKeyFacts facts;
        SessionKeyStep startEnd;
        SessionKeyStep end;
    };
    // Empty braces leave every fact false, which is the no-session case.
    const Case cases[] = {
        {"no session", {}, Start, Beep},
        {"no session, start again chosen", {.startsAgainAfterEnding = true}, Start, Beep},
        {"a session", {.sessionActive = true}, End, End},
        {"a session, start again chosen", {.sessionActive = true, .startsAgainAfterEnding = true}, EndThenStart, End},
        {"a Trigger session", {.sessionActive = true, .triggerSession = true}, AskToDisableTriggers,
         AskToDisableTriggers},
        {"a Trigger session, start again chosen",
         {.sessionActive = true, .triggerSession = true, .startsAgainAfterEnding = true}, AskToDisableTriggers,
         AskToDisableTriggers},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startEndKeyStep(c.facts), c.startEnd) << c.what;
        EXPECT_EQ(endKeyStep(c.facts), c.end) << c.what;
    }
}

}  // namespace
