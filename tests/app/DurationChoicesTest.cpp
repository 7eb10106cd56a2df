#include <gtest/gtest.h>

#include <cstdint>

#include "features/general/GeneralPreferences.h"
#include "core/DurationChoices.h"
#include "features/hotkeys/Hotkeys.h"
#include "platform/ui/PopUpButton.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"

namespace {

// A stored position names the start its pop-up item carries; positions no
// item has read as the first item, which the pop-ups show for them.
TEST(DurationChoices, APositionNamesItsStart) {
    struct Case {
        int64_t position;
        int64_t start;
    };
    const Case cases[] = {
        {0, SessionStartIndefinite},  {1, 300},
        {7, 3600},                    {26, 86400},
        {27, SessionStartCustomDefault},
        {-1, SessionStartIndefinite}, {28, SessionStartIndefinite},
        {INT64_MIN, SessionStartIndefinite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(durationAtPosition(c.position), c.start) << "position " << c.position;
    }
}

// The settings read durations by position: every item of both pop-ups must
// carry the start its position names, or a session would not last what the
// person chose.
TEST_F(AppFixture, EveryDurationItemCarriesTheStartItsPositionNames) {
    for (const auto* popUp : {&app().general().controls.defaultDuration, &app().hotkeys().startDurationMenu}) {
        ASSERT_TRUE(*popUp);
        ASSERT_EQ((*popUp)->numberOfItems(), kDurationChoices.size() + 2);
        for (int64_t position = 0; position < static_cast<int64_t>((*popUp)->numberOfItems()); ++position) {
            EXPECT_EQ((*popUp)->itemAtIndex(position)->tag(), durationAtPosition(position)) << "position " << position;
        }
    }
}

// The person's path: the duration chosen in the pane is the one a start from
// the status item takes, and the store keeps its position.
TEST_F(AppFixture, TheChosenDefaultDurationIsTheOneAPlainStartTakes) {
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, 5400));
    EXPECT_EQ(app().general().defaultSessionDuration(), 5400);
    EXPECT_EQ(stored("Default Duration"), platform::Value(8));
    app().sessions().startSessionWithDuration(app().status().statusItem.get(), 0);
    ASSERT_TRUE(app().korvSession->isActive());
    EXPECT_EQ(app().korvSession->timeRemaining(), 5400);
}

}  // namespace
