/*
 * Tests the trigger list and the trigger on/off switch. addTriggerTypeID rebuilds each record's
 * TypeIDs from its criteria; switching on loads inputs and starts a one-second check that keeps
 * firing in every run-loop mode; clicking the enable box by hand cancels a pending re-enable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ArrayController.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace {

class TriggerSwitch : public SessionFixture {};

TEST_F(TriggerSwitch, EveryRecordListsTheTypesOfItsCriteria) {
    // A fresh controller means the three records below are the only content.
    app().triggers().triggers_ArrayController = std::make_shared<platform::ui::ArrayController<platform::Value>>();
    app().triggers().triggers_ArrayController->setContent({
        platform::Value::dictionary({{"Name", "Office"}, {"IdleTime", 300}, {"SSID", "Work"}, {"App", "Xcode"}}),
        platform::Value::dictionary({{"Name", "Nothing"}, {"TypeIDs", platform::Value::array({"3"})}}),
        platform::Value::dictionary({{"Name", "Power"}, {"BatteryThreshold", 50}, {"CPU", 20}, {"Days", "1"}}),
    });
    app().triggers().addTriggerTypeID();

    const auto& records = app().triggers().triggers_ArrayController->content();
    // Each record's TypeIDs are rebuilt from its criteria: the first record's three criteria give
    // "1", "2" and "14", the third's give "7", "8" and "13". A record with no criteria gets an
    // empty list even if it had one, and Name is kept.
    EXPECT_EQ(records[0]["TypeIDs"], platform::Value::array({"1", "2", "14"}));
    EXPECT_EQ(records[1]["TypeIDs"], platform::Value::array());
    EXPECT_EQ(records[2]["TypeIDs"], platform::Value::array({"7", "8", "13"}));
    EXPECT_EQ(records[0]["Name"], platform::Value("Office"));
}

TEST_F(TriggerSwitch, EngineTicksInEveryModeWhileOn) {
    watchRuns();
    // A criterion that must be sampled: the engine passes each second.
    app().triggers().triggers_ArrayController->setContent(
        {platform::Value::dictionary({{"Name", "Busy"}, {"Enabled", true}, {"CPU", "99"}, {"CPUOperator", 0}})});
    app().triggers().triggerNamesTable = std::make_shared<platform::ui::TableView>();
    app().triggers().enabled.set(true);
    // After the first value load with triggers on, inputs and focus are each expected to have been
    // read twice, and the list is fully opaque.
    app().triggerControl().initialTriggerValueLoad(&app());
    EXPECT_EQ(runs("readTriggerInputs"), 2u);
    EXPECT_DOUBLE_EQ(app().triggers().triggerNamesTable->alphaValue(), 1.0);
    EXPECT_EQ(runs("appSwitchedFocus"), 2u);

    const size_t before = runs("checkForTriggerActivation");
    {
        // The scope keeps the run loop in event-tracking mode, as while a menu is open, yet three
        // seconds still bring three trigger checks.
        platform::RunLoop::ModeScope menuOpen(*sim().runLoop, platform::RunLoopMode::EventTracking);
        advance(3);
    }
    EXPECT_EQ(runs("checkForTriggerActivation"), before + 3);

    // After switching off, the list dims and no more checks run.
    app().triggers().enabled.set(false);
    EXPECT_DOUBLE_EQ(app().triggers().triggerNamesTable->alphaValue(), 0.5);
    advance(3);
    EXPECT_EQ(runs("checkForTriggerActivation"), before + 3);
}

TEST_F(TriggerSwitch, SwitchingOnByHandCancelsAPendingReenable) {
    // A repeating one-second re-enable timer is pending and launch re-enable is stored as 1.
    // Clicking the enable box invalidates that timer, stores false for the flag and starts the
    // trigger timer.
    app().triggerControl().reenableTriggersTimer = sim().runLoop->scheduleTimer(1.0, true, [](platform::Timer&) {});
    store("Enable Triggers On Launch", 1);
    ASSERT_TRUE(user().click(*app().triggers().enableBox));
    EXPECT_FALSE(app().triggerControl().reenableTriggersTimer->isValid());
    EXPECT_EQ(stored("Enable Triggers On Launch").boolOr(true), false);
    EXPECT_TRUE(app().triggerControl().triggerTimer->isValid());
}

}  // namespace
