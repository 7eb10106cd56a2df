// When one idle sample starts the screen saver, without a launch.

#include <gtest/gtest.h>

#include <cstdint>

#include "features/screen_saver/ScreenSaverDelay.h"
#include "features/screen_saver/ScreenSaverRule.h"

namespace {

// Each case changes one field of a baseline where the user has been away exactly the delay by both
// counts, so each expectation isolates one condition.
TEST(ScreenSaverRule, StartsOnlyAfterTheWholeDelayAwayWithNothingHoldingItBack) {
    constexpr uint64_t kDelay = 300;
    // Away for the whole delay by both counts, nothing in the way.
    const ScreenSaverInputs away{.delay = kDelay, .idleSeconds = kDelay, .secondsSinceInput = kDelay};
    struct Case {
        const char* what;
        ScreenSaverInputs in;
        bool starts;
    };
    // Copies the baseline before applying the change, so no case sees another case's edits.
    const auto with = [&](auto change) {
        ScreenSaverInputs in = away;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"away for the delay", away, true},
        {"long past the delay", with([](auto& in) { in.idleSeconds = in.secondsSinceInput = 10 * kDelay; }), true},
        {"idle a second short", with([](auto& in) { in.idleSeconds = kDelay - 1; }), false},
        {"an input event within the delay", with([](auto& in) { in.secondsSinceInput = kDelay - 1; }), false},
        {"the lid just opened", with([](auto& in) { in.displayJustOpened = true; }), false},
        {"an exception runs", with([](auto& in) { in.exceptionRunning = true; }), false},
        {"someone connected while remote connections are an exception",
         with([](auto& in) { in.remoteExceptionConnected = true; }), false},
        {"the screen is locked", with([](auto& in) { in.screenLocked = true; }), false},
        {"closed lid without an external screen", with([](auto& in) { in.closedLidWithoutScreen = true; }), false},
        {"no delay: never",
         with([](auto& in) {
             // A delay of -1 must never start the saver, even after 400 million seconds away by
             // both counts.
             in.delay = screenSaverDelaySeconds(-1);
             in.idleSeconds = in.secondsSinceInput = uint64_t{400'000'000};  // over twelve years
         }),
         false},
        {"the shortest step",
         with([](auto& in) {
             // The smallest delay setting, 0, is expected to start the saver after 60 seconds by
             // both counts.
             in.delay = screenSaverDelaySeconds(0);
             in.idleSeconds = in.secondsSinceInput = 60;
         }),
         true},
    };
    // Each case is one sample given straight to screenSaverShouldStart, with no application
    // launched.
    for (const Case& c : cases) {
        EXPECT_EQ(screenSaverShouldStart(c.in), c.starts) << c.what;
    }
}

}  // namespace
