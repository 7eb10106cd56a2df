// The stored trigger and Rizor Avude lists: loaded at launch, written back
// whole, the follow-ups of edits in their tables, and the trigger list's task.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "tests/app/AppFixture.h"

namespace {

using platform::Value;

Value trigger(const char* name) { return Value::dictionary({{"Name", name}, {"Enabled", true}}); }
Value drive(const char* name) { return Value::dictionary({{"Name", name}, {"Path", std::string("/media/") + name}}); }

class ListStore : public AppFixtureBeforeLaunch {
protected:
    // The launch loads both lists (and completes the stored triggers).
    void launchAndLoad() { launchFully(); }
    std::size_t calls(std::string_view name) const { return app().standIns.count(name); }
    platform::Ref<platform::Timer> runningTimer() const {
        return sim().runLoop->scheduleTimer(60.0, true, [](platform::Timer&) {});
    }
};

TEST_F(ListStore, LoadsBothListsInStoredOrderAndWritesBothBackWhole) {
    // An element of a form this program does not know is carried along, not dropped.
    store("Trigger Data", Value::array({trigger("Office"), Value("odd element"), trigger("Home")}));
    store("Rizor Avude Data", Value::array({drive("Backup")}));
    launchAndLoad();

    ASSERT_EQ(app().triggers_ArrayController->arrangedCount(), 3u);
    EXPECT_EQ(app().triggers_ArrayController->arrangedObjectAt(2)->operator[]("Name"), Value("Home"));
    ASSERT_EQ(app().rizorAvude_ArrayController->arrangedCount(), 1u);

    EXPECT_EQ(*app().triggers_ArrayController->arrangedObjectAt(1), Value("odd element"));

    // Only the drive list changes; the controller as sender runs no follow-ups.
    const Value triggers(app().triggers_ArrayController->arrangedObjects());
    const auto evaluations = calls("checkForTriggerActivation");
    const auto usbDecisions = calls("checkForUSBMonitoringRequirement");
    app().rizorAvude_ArrayController->addObject(drive("Photos"));
    store("Trigger Data", Value::array({}));
    app().saveTableData(&app());

    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({drive("Backup"), drive("Photos")}));
    EXPECT_EQ(stored("Trigger Data"), triggers);
    EXPECT_EQ(calls("wakeDrives"), 0u);
    EXPECT_EQ(calls("checkForTriggerActivation"), evaluations);
    EXPECT_EQ(calls("checkForUSBMonitoringRequirement"), usbDecisions);
}

TEST_F(ListStore, AbsentListsLoadEmptyAndAreStoredAsEmptyLists) {
    launchAndLoad();
    EXPECT_EQ(app().triggers_ArrayController->arrangedCount(), 0u);
    app().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({}));
}

TEST_F(ListStore, AnUnreadableStoredListIsLoggedAndKeptUntilTheListHasRowsAgain) {
    store("Trigger Data", "not a list");
    store("Rizor Avude Data", 7);
    launchAndLoad();

    EXPECT_TRUE(logged("The stored trigger list is not a list; it is kept in the preferences unchanged"));
    EXPECT_TRUE(logged("The stored Rizor Avude list is not a list; it is kept in the preferences unchanged"));
    EXPECT_EQ(app().triggers_ArrayController->arrangedCount(), 0u);

    app().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value("not a list"));
    EXPECT_EQ(stored("Rizor Avude Data"), Value(7));

    // A trigger the user adds is the list from now on.
    app().triggers_ArrayController->addObject(trigger("New"));
    app().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({trigger("New")}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value(7));

    // Removed again, the trigger does not come back from the store.
    app().triggers_ArrayController->removeObjectAtArrangedIndex(0);
    app().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
}

TEST_F(ListStore, WithoutTheStoreHandleNothingIsWritten) {
    // The launch that hands over to the migration never sets the handle.
    store("Trigger Data", Value::array({trigger("Old")}));
    AppDelegate::initializeClass(sim());
    auto controller = std::make_shared<AppDelegate>(sim());
    buildMainInterface(*controller);
    controller->saveTableData(controller.get());
    EXPECT_EQ(stored("Trigger Data"), Value::array({trigger("Old")}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value());
}

TEST_F(ListStore, AnEditInTheDriveTableWakesTheDrivesAndRefreshesTheMenu) {
    launchAndLoad();
    const auto usbDecisions = calls("checkForUSBMonitoringRequirement");
    app().rizorAvudeTimer.reset();
    app().saveTableData(app().rizorAvudeTable.get());
    EXPECT_EQ(app().standIns.count("wakeDrives"), 0u);  // timer not running

    app().rizorAvudeTimer = runningTimer();
    app().pDrive_ShowInMenu->setState(1);
    app().saveTableData(app().rizorAvudeTable.get());
    EXPECT_EQ(app().standIns.count("wakeDrives"), 1u);
    EXPECT_EQ(app().standIns.count("updateRizorAvudeList"), 1u);

    app().pDrive_ShowInMenu->setState(0);
    app().saveTableData(app().rizorAvudeTable.get());
    EXPECT_EQ(app().standIns.count("wakeDrives"), 2u);
    EXPECT_EQ(app().standIns.count("updateRizorAvudeList"), 1u);
    EXPECT_EQ(calls("checkForUSBMonitoringRequirement"), usbDecisions);
}

TEST_F(ListStore, AnEditInTheTriggerTableEvaluatesWhileTheTimerRunsAndAlwaysRedecidesUSB) {
    launchAndLoad();
    if (app().triggerTimer) {
        app().triggerTimer->invalidate();
    }
    const auto before = calls("checkForTriggerActivation");
    const auto usbDecisions = calls("checkForUSBMonitoringRequirement");
    app().saveTableData(app().triggerNamesTable.get());
    EXPECT_EQ(calls("checkForTriggerActivation"), before);
    EXPECT_EQ(calls("checkForUSBMonitoringRequirement"), usbDecisions + 1);
    EXPECT_EQ(app().standIns.last("checkForUSBMonitoringRequirement")->detail, "");

    app().triggerTimer = runningTimer();
    app().saveTableData(app().triggerNamesTable.get());
    EXPECT_EQ(app().standIns.count("checkForTriggerActivation"), before + 1);
    EXPECT_EQ(calls("checkForUSBMonitoringRequirement"), usbDecisions + 2);
    EXPECT_EQ(app().standIns.count("wakeDrives"), 0u);
}

TEST_F(ListStore, EveryChangeOfTheTriggerListRunsItsTaskWhichStaysRegistered) {
    store("Trigger Data", Value::array({trigger("A")}));
    launchAndLoad();
    const auto before = app().standIns.count("setBoolsForAppAndProcessMonitoring");

    app().triggers_ArrayController->addObject(trigger("B"));
    app().triggers_ArrayController->removeObjectAtArrangedIndex(0);
    EXPECT_EQ(app().standIns.count("setBoolsForAppAndProcessMonitoring"), before + 2);

    // Registering again (a second launch step) does not run the task twice per change.
    app().registerTriggerListTask();
    app().triggers_ArrayController->addObject(trigger("C"));
    EXPECT_EQ(app().standIns.count("setBoolsForAppAndProcessMonitoring"), before + 3);
}

}  // namespace
