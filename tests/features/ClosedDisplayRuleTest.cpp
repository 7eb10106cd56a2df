// The closed-display rule on its own: which source decides, without a launch.

#include <gtest/gtest.h>

#include <optional>

#include "features/closed_display/ClosedDisplayRule.h"

namespace {

// Mode on means sleep is forbidden. With no session the mode is always off. Otherwise a present
// menu choice decides; failing that, a Trigger session follows the trigger's setting and a
// single-use session follows the preference. Each source is ignored outside the session kind it
// belongs to.
TEST(ClosedDisplayRule, TheFirstSourceThatAppliesDecides) {
    struct Case {
        const char* what;
        ClosedDisplayFacts facts;
        bool modeOn;
    };
    // Facts: active, trigger, menu choice, trigger allows, preference allows.
    const Case cases[] = {
        {"no session, even with everything forbidding sleep", {false, false, false, false, false}, false},
        {"no session, Trigger facts left over", {false, true, std::nullopt, false, false}, false},
        {"single-use, preference allows", {true, false, std::nullopt, false, true}, false},
        {"single-use, preference forbids", {true, false, std::nullopt, true, false}, true},
        {"single-use, menu forbids over the preference", {true, false, false, true, true}, true},
        {"single-use, menu allows over the preference", {true, false, true, false, false}, false},
        {"Trigger, trigger allows whatever the preference", {true, true, std::nullopt, true, false}, false},
        {"Trigger, trigger forbids whatever the preference", {true, true, std::nullopt, false, true}, true},
        {"Trigger, menu allows over the trigger", {true, true, true, false, false}, false},
        {"Trigger, menu forbids over the trigger", {true, true, false, true, true}, true},
    };
    // Each case names itself in the failure message through its what text.
    for (const Case& c : cases) {
        EXPECT_EQ(closedDisplayModeFor(c.facts), c.modeOn) << c.what;
    }
}

}  // namespace
