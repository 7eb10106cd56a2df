// The stored trigger and Rizor Avude lists: loaded at launch, written back
// whole, the follow-ups of edits in their tables, and the trigger list's task.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/SimDriveFolders.h"
#include "platform/sim/SimUsbDevices.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/Launch.h"
#include "app/PreferenceStore.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;

Value trigger(const char* name) { return Value::dictionary({{"Name", name}, {"Enabled", true}}); }
Value drive(const char* name) { return Value::dictionary({{"Name", name}, {"Path", std::string("/media/") + name}}); }

class ListStore : public AppFixtureBeforeLaunch {
protected:
    bool usbWatched() const { return sim().system().usbDevices->isMonitoring(); }
    // The "Name" of every stored record, in order (the launch completes the records).
    std::vector<Value> storedNames(std::string_view key) const {
        std::vector<Value> names;
        const Value list = stored(key);
        for (size_t i = 0; i < list.size(); ++i) {
            names.push_back(list[i]["Name"]);
        }
        return names;
    }
    // The launch loads both lists (and completes the stored triggers).
    void launchAndLoad() { launch(); }
    platform::Ref<platform::Timer> runningTimer() const {
        return sim().runLoop->scheduleTimer(60.0, true, [](platform::Timer&) {});
    }
};

TEST_F(ListStore, LoadsBothListsInStoredOrderAndWritesBothBackWhole) {
    // An element of a form this program does not know is carried along, not dropped.
    store("Trigger Data", Value::array({trigger("Office"), Value("odd element"), trigger("Home")}));
    store("Rizor Avude Data", Value::array({drive("Backup")}));
    launchAndLoad();

    ASSERT_EQ(app().triggers().triggers_ArrayController->arrangedCount(), 3u);
    EXPECT_EQ(app().triggers().triggers_ArrayController->arrangedObjectAt(2)->operator[]("Name"), Value("Home"));
    ASSERT_EQ(app().rizorAvude().drives->arrangedCount(), 1u);

    EXPECT_EQ(*app().triggers().triggers_ArrayController->arrangedObjectAt(1), Value("odd element"));

    // Only the drive list changes; the controller as sender runs no follow-ups.
    const Value triggers(app().triggers().triggers_ArrayController->arrangedObjects());
    watchRuns();
    const auto evaluations = runs("checkForTriggerActivation");
    app().triggers().checkForUSBMonitoringRequirement(true);
    app().rizorAvude().drives->addObject(drive("Photos"));
    store("Trigger Data", Value::array({}));
    app().preferences().saveTableData(&app());

    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({drive("Backup"), drive("Photos")}));
    EXPECT_EQ(stored("Trigger Data"), triggers);
    EXPECT_EQ(runs("checkForTriggerActivation"), evaluations);
    EXPECT_TRUE(usbWatched()) << "no new USB decision";
}

// An edit in the drive table wakes the drives at once while drive keep-alive
// runs; a save the controller asks for does not.
TEST_F(ListStore, OnlyAnEditInTheDriveTableWritesTheDrivesMarker) {
    launchAndLoad();
    auto& drives = *sim().system().driveFolders;
    drives.addFolder("/media/user/Backup/", {"Backup"});
    drives.mount("Backup");
    app().rizorAvude().drives->addObject(
        Value::dictionary({{"Path", "/media/user/Backup/"},
                           {"Bookmark", Value::data(*drives.makeBookmark("/media/user/Backup/").bookmark)},
                           {"Name", "Backup"},
                           {"KeepAliveAlways", 1}}));
    app().rizorAvude().timer = runningTimer();

    app().preferences().saveTableData(&app());
    EXPECT_TRUE(drives.writes().empty()) << "the controller as sender runs no follow-ups";
    app().preferences().saveTableData(app().rizorAvude().table.get());
    ASSERT_EQ(drives.writes().size(), 1u);
    EXPECT_EQ(drives.writes()[0].folder, "/media/user/Backup/");
}

// A person's tick in a drive's keep-awake box is stored at once, the record
// keeping the state as the number 0 or 1 it holds.
TEST_F(ListStore, ATickInADrivesBoxIsStoredAtOnceAsTheRecordsNumber) {
    Value backup = drive("Backup");
    backup.set("KeepAliveAlways", int64_t{0});
    store("Rizor Avude Data", Value::array({backup}));
    launchAndLoad();
    for (const int64_t ticked : {int64_t{1}, int64_t{0}}) {
        ASSERT_TRUE(user().clickCheckBox(*app().rizorAvude().table, 0, "KeepAliveAlways"));
        const Value state = stored("Rizor Avude Data")[0]["KeepAliveAlways"];
        EXPECT_TRUE(state.isInteger()) << ticked;
        EXPECT_EQ(state, Value(ticked));
    }
}

TEST_F(ListStore, AbsentListsLoadEmptyAndAreStoredAsEmptyLists) {
    launchAndLoad();
    EXPECT_EQ(app().triggers().triggers_ArrayController->arrangedCount(), 0u);
    app().preferences().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({}));
}

TEST_F(ListStore, AnUnreadableStoredListIsLoggedAndKeptUntilTheListHasRowsAgain) {
    store("Trigger Data", "not a list");
    store("Rizor Avude Data", 7);
    launchAndLoad();

    EXPECT_TRUE(logged("The stored trigger list is not a list; it is kept in the preferences unchanged"));
    EXPECT_TRUE(logged("The stored Rizor Avude list is not a list; it is kept in the preferences unchanged"));
    EXPECT_EQ(app().triggers().triggers_ArrayController->arrangedCount(), 0u);

    app().preferences().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value("not a list"));
    EXPECT_EQ(stored("Rizor Avude Data"), Value(7));

    // A trigger the user adds is the list from now on.
    app().triggers().triggers_ArrayController->addObject(trigger("New"));
    app().preferences().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({trigger("New")}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value(7));

    // Removed again, the trigger does not come back from the store.
    app().triggers().triggers_ArrayController->removeObjectAtArrangedIndex(0);
    app().preferences().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
}

TEST_F(ListStore, WithoutTheStoreHandleNothingIsWritten) {
    // The launch that hands over to the migration never sets the handle.
    store("Trigger Data", Value::array({trigger("Old")}));
    const auto controller = launchApplication(sim(), LaunchStep::Created);
    controllerParts(*controller).preferences().saveTableData(&controllerParts(*controller));
    EXPECT_EQ(stored("Trigger Data"), Value::array({trigger("Old")}));
    EXPECT_EQ(stored("Rizor Avude Data"), Value());
}

TEST_F(ListStore, AnEditInTheDriveTableWakesTheDrivesAndRefreshesTheMenu) {
    launchAndLoad();
    app().triggers().checkForUSBMonitoringRequirement(true);
    watchRuns();
    app().rizorAvude().timer.reset();
    app().preferences().saveTableData(app().rizorAvude().table.get());
    EXPECT_EQ(runs("wakeDrives"), 0u);  // timer not running

    // The menu's drive lines follow the setting itself too: only what the
    // save adds is counted.
    app().rizorAvude().timer = runningTimer();
    app().rizorAvude().showInMenu.set(true);
    size_t listed = runs("updateRizorAvudeList");
    app().preferences().saveTableData(app().rizorAvude().table.get());
    EXPECT_EQ(runs("wakeDrives"), 1u);
    EXPECT_EQ(runs("updateRizorAvudeList"), listed + 1);

    app().rizorAvude().showInMenu.set(false);
    listed = runs("updateRizorAvudeList");
    app().preferences().saveTableData(app().rizorAvude().table.get());
    EXPECT_EQ(runs("wakeDrives"), 2u);
    EXPECT_EQ(runs("updateRizorAvudeList"), listed);
    EXPECT_TRUE(usbWatched()) << "no new USB decision";
}

TEST_F(ListStore, AnEditInTheTriggerTableEvaluatesWhileTheTimerRunsAndAlwaysRedecidesUSB) {
    launchAndLoad();
    if (app().triggerControl().triggerTimer) {
        app().triggerControl().triggerTimer->invalidate();
    }
    watchRuns();
    const auto before = runs("checkForTriggerActivation");
    app().triggers().checkForUSBMonitoringRequirement(true);
    app().preferences().saveTableData(app().triggers().triggerNamesTable.get());
    EXPECT_EQ(runs("checkForTriggerActivation"), before);
    EXPECT_FALSE(usbWatched()) << "decided again, unforced, with no USB trigger";

    app().triggerControl().triggerTimer = runningTimer();
    app().triggers().checkForUSBMonitoringRequirement(true);
    app().preferences().saveTableData(app().triggers().triggerNamesTable.get());
    EXPECT_EQ(runs("checkForTriggerActivation"), before + 1);
    EXPECT_FALSE(usbWatched());
    EXPECT_EQ(runs("wakeDrives"), 0u);
}

TEST_F(ListStore, TheMinusSegmentRemovesTheSelectedRowOfItsListAndStoresBothLists) {
    store("Trigger Data", Value::array({trigger("Office"), trigger("Home")}));
    store("Rizor Avude Data", Value::array({drive("Backup"), drive("Photos")}));
    launchAndLoad();
    // The drive table's controls work while Rizor Avude is on; its writes are not looked at here.
    app().rizorAvude().enabled.set(true);
    app().rizorAvude().timer->invalidate();
    app().screenSaverExceptions().screenSaverExc_ArrayController->setContent({Value("Keynote"), Value("Music")});
    app().screenSaverExceptions().trigger_screenSaverExc_ArrayController->setContent({Value("Slides")});
    // The user selects a row, then presses minus below that table.
    user().clickRow(*app().triggers().triggerNamesTable, 0);
    app().triggers().triggerAddRemove->setEnabled(true);  // as while Triggers are on
    watchRuns();
    const auto evaluations = runs("checkForTriggerActivation");
    ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 1));
    EXPECT_EQ(storedNames("Trigger Data"), std::vector<Value>{Value("Home")});
    EXPECT_EQ(runs("checkForTriggerActivation"), evaluations);  // the next tick sees it

    app().rizorAvude().showInMenu.set(true);
    user().clickRow(*app().rizorAvude().table, 1);
    const auto menuRefreshes = runs("updateRizorAvudeList");
    ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 1));
    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({drive("Backup")}));
    EXPECT_EQ(runs("updateRizorAvudeList"), menuRefreshes + 1);
    EXPECT_EQ(runs("wakeDrives"), 0u);

    user().clickRow(*app().screenSaverExceptions().screenSaverExceptionAppsTable, 1);
    ASSERT_TRUE(user().clickSegment(*app().screenSaverExceptions().ssExcAddRemove, 1));
    EXPECT_EQ(app().screenSaverExceptions().screenSaverExc_ArrayController->content(), std::vector<Value>{Value("Keynote")});
    user().clickRow(*app().screenSaverExceptions().trigger_screenSaverExceptionAppsTable, 0);
    ASSERT_TRUE(user().clickSegment(*app().screenSaverExceptions().trigger_ssExcAddRemove, 1));
    EXPECT_TRUE(app().screenSaverExceptions().trigger_screenSaverExc_ArrayController->content().empty());
    // The exception lists go to the store with their own editors, not here.
    EXPECT_EQ(storedNames("Trigger Data"), std::vector<Value>{Value("Home")});
}

TEST_F(ListStore, MinusWithNothingSelectedBeepsLogsAndStillStoresBothLists) {
    store("Trigger Data", Value::array({trigger("Office")}));
    launchAndLoad();
    app().triggers().triggers_ArrayController->setSelectionIndex(-1);
    app().rizorAvude().drives->contentList()->append(drive("Backup"));
    const auto beeps = sim().application->beepCount();

    app().triggers().triggerAddRemove->setEnabled(true);  // as while Triggers are on
    ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 1));
    EXPECT_TRUE(logged("Row cannot be removed, nothing selected in table."));
    EXPECT_EQ(sim().application->beepCount(), beeps + 1);
    EXPECT_EQ(storedNames("Trigger Data"), std::vector<Value>{Value("Office")});
    EXPECT_EQ(stored("Rizor Avude Data"), Value::array({drive("Backup")}));

    // A sender that belongs to no list removes nothing but stores both lists.
    app().rizorAvude().drives->contentList()->append(drive("Photos"));
    app().preferences().removeObjectFromTable(app().general().controls.allowDisplaySleep.get());
    EXPECT_EQ(stored("Rizor Avude Data").size(), 2u);
}

TEST_F(ListStore, EveryChangeOfTheTriggerListRunsItsTaskWhichStaysRegistered) {
    store("Trigger Data", Value::array({trigger("A")}));
    launchAndLoad();
    watchRuns();
    const auto before = runs("setBoolsForAppAndProcessMonitoring");

    app().triggers().triggers_ArrayController->addObject(trigger("B"));
    app().triggers().triggers_ArrayController->removeObjectAtArrangedIndex(0);
    EXPECT_EQ(runs("setBoolsForAppAndProcessMonitoring"), before + 2);

    // Registering again (a second launch step) does not run the task twice per change.
    app().triggers().registerTriggerListTask();
    app().triggers().triggers_ArrayController->addObject(trigger("C"));
    EXPECT_EQ(runs("setBoolsForAppAndProcessMonitoring"), before + 3);
}

}  // namespace
