// The running-application lists and picker rows, the pickers' search, and
// sessions that last while an application runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "drawing/StatusIconKit.h"
#include "features/running_apps/RunningApps.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/RunningApplication.h"

namespace {

namespace ControlState = platform::ui::ControlState;
using platform::ui::ActivationPolicy;

// Fixture whose helpers launch simulated applications, run one list refresh, read the picker's
// visible rows, open the picker and start an app-based session from a named row.
class RunningApps : public SessionFixture {
protected:
    // Registers a launch with the simulated workspace and returns its handle, which a test keeps
    // when it must later activate that application; the policy defaults to Regular, and Accessory
    // marks an application without windows.
    platform::Ref<platform::ui::RunningApplication> runApp(int pid, const char* name,
                                                           ActivationPolicy policy = ActivationPolicy::Regular) const {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = name;
        info.activationPolicy = policy;
        return sim().workspace->applicationLaunched(info);
    }
    void refresh() const {
        // maintainRunningAppsAndProcesses uses up this allowance (the first test checks it is
        // false afterwards), so each refresh sets it again first.
        app().runningApps().allowAppAndProcessRefresh = true;
        app().runningApps().maintainRunningAppsAndProcesses(&app());
    }
    // Reads arrangedObjects rather than content, so the names come out in the picker's current
    // sort order and with any search filter applied.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const auto& row : app().runningApps().runningAppsArrayController->arrangedObjects()) {
            names.push_back(row.name);
        }
        return names;
    }
    void showPicker() const {
        // Shows the popover under the app view; once it counts as shown, rows are sorted by name
        // and launches and quits change them without a refresh.
        app().runningApps().runningAppsPopover->show({0, 0, 10, 10}, app().runningApps().runningAppView, platform::ui::RectEdge::MinY);
    }
    // An app-based session for the named row of the picker.
    void startAppSession(const std::string& name) {
        // Refreshes first so the named application has a row before it is looked up.
        refresh();
        const auto rows = rowNames();
        // If the name has no row, std::find yields the end iterator and the index equals the row
        // count, one past the last row.
        const auto at = std::find(rows.begin(), rows.end(), name) - rows.begin();
        ASSERT_TRUE(app().runningApps().runningAppTable->selectRowIndexes({static_cast<size_t>(at)}, false));
        // With the table as sender, selectRunningApp starts a session for the selected row; the
        // assertion after it needs that session to be active and app-based.
        app().runningApps().selectRunningApp(app().runningApps().runningAppTable.get());
        ASSERT_TRUE(active() && session().isAppBased());
    }
};

// Launches cover a Regular and an Accessory entry with one name, entries whose names differ only
// in letter case, an Accessory helper and an entry with no name at all.
TEST_F(RunningApps, TheRefreshListsEachNameOnceAndLeavesItselfOut) {
    runApp(700, "Editor");
    runApp(701, "Editor", ActivationPolicy::Accessory);
    runApp(702, "Korvane");
    runApp(706, "korvane", ActivationPolicy::Accessory);  // its program beside its window class
    runApp(703, "Helper", ActivationPolicy::Accessory);
    runApp(704, "Browser");
    runApp(707, "Xfce4-panel");
    runApp(708, "xfce4-panel", ActivationPolicy::Accessory);
    runApp(709, "atlas");
    platform::ui::RunningApplication::Info nameless;
    nameless.processIdentifier = 705;
    // An Info with only a pid set gives an application with no name, which must show up in no
    // list.
    sim().workspace->applicationLaunched(nameless);

    // Expected below: Editor (700) and its Accessory twin (701) give one name; Korvane in either
    // spelling is in no list; "xfce4-panel" stays among the process names because its spelling
    // differs from "Xfce4-panel", yet adds no second row. Rows follow launch order: 700, 703, 704,
    // 707, 709.
    refresh();
    EXPECT_EQ(app().runningApps().runningAppNames,
              (std::vector<std::string>{"Editor", "Browser", "Xfce4-panel", "atlas"}));
    EXPECT_EQ(app().runningApps().runningProcessNames, (std::vector<std::string>{"Helper", "xfce4-panel"}))
        << "a trigger stored with either spelling still finds it running";
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Editor", "Helper", "Browser", "Xfce4-panel", "atlas"}))
        << "launch order while no picker shows, one row for a program seen by its class and its name";
    EXPECT_FALSE(app().runningApps().allowAppAndProcessRefresh) << "the allowance is used up";

    // The hide-helper box: the helper keeps its list entry but loses its row.
    showPicker();
    // The box is turned on while the picker shows, so the refresh that follows sorts its rows
    // instead of keeping launch order.
    app().runningApps().dontShowHelperApps->setState(ControlState::On);
    app().runningApps().allowAppAndProcessRefresh = true;
    // Passing the box as sender carries its state over to the triggers pane's matching box, which
    // is checked next.
    app().runningApps().maintainRunningAppsAndProcesses(app().runningApps().dontShowHelperApps.get());
    EXPECT_EQ(app().triggers().triggerAppNoShowProc->state(), ControlState::On) << "the twin box follows";
    // "atlas" comes before "Browser", so the sort ignores letter case; Helper is gone from the
    // rows only.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"atlas", "Browser", "Editor", "Xfce4-panel"}))
        << "sorted as read, whatever the letter case, while a picker shows";
    EXPECT_EQ(app().runningApps().runningProcessNames, (std::vector<std::string>{"Helper", "xfce4-panel"}));
}

TEST_F(RunningApps, IconsComeFromInstalledApplicationsOnlyWhenAsked) {
    // An image whose drawing block does nothing; the rows' images are compared with it by
    // identity.
    const auto icon = platform::graphics::Image::make({16, 16}, [](platform::graphics::Context&) { return true; });
    // Three installed entries: Editor with the icon, Tool installed under /opt rather than an
    // applications folder, and Plain with a null icon. Files is launched but never registered.
    sim().workspace->registerInstalledApplication({"org.example.editor", "/usr/share/applications/editor.desktop", "Editor", icon});
    sim().workspace->registerInstalledApplication({"org.example.tool", "/opt/tool/tool.desktop", "Tool", icon});
    sim().workspace->registerInstalledApplication({"org.example.plain", "/usr/share/applications/plain.desktop", "Plain", nullptr});
    runApp(750, "Editor");
    runApp(751, "Tool");
    runApp(752, "Files");
    runApp(753, "Plain");
    refresh();
    // A plain maintenance refresh leaves the first row without the installed icon.
    EXPECT_NE(app().runningApps().runningAppsArrayController->arrangedObjectAt(0)->image, icon) << "no icon lookup until a picker asks";

    // refreshAppsAndProcesses loads the icons; content is read by index below and matches the
    // sorted names, so after this call content itself is in name order.
    app().runningApps().refreshAppsAndProcesses(&app());
    const auto& rows = app().runningApps().runningAppsArrayController->content();
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Editor", "Files", "Plain", "Tool"}));
    EXPECT_EQ(rows[0].image, icon);
    // Files, with no installed entry, gets the file manager picture from StatusIconKit.
    EXPECT_EQ(rows[1].image, StatusIconKit::imageOfFinder()) << "the file manager gets its drawn picture";
    EXPECT_EQ(rows[2].image, nullptr) << "an entry whose icon the theme lacks: no icon known";
    EXPECT_EQ(rows[3].image, nullptr) << "installed outside the applications folders: no icon known";
}

TEST_F(RunningApps, APickerOnScreenTakesInLaunchesAndQuitsAndKeepsTheChosenRow) {
    runApp(710, "Editor");
    runApp(711, "Player");
    // The picker is shown before the refresh, so rows are in name order and follow launches and
    // quits live.
    showPicker();
    refresh();
    auto& table = *app().runningApps().runningAppTable;
    // Row 1 in name order is Player, behind Editor.
    ASSERT_TRUE(table.selectRowIndexes({1}, false));
    ASSERT_EQ(app().runningApps().runningAppsArrayController->selectedObjects().front().name, "Player");

    // Browser sorts first and pushes Player to row 2; the selection must still be Player, so it
    // follows the object rather than its index.
    runApp(712, "Browser");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Browser", "Editor", "Player"}));
    ASSERT_EQ(app().runningApps().runningAppsArrayController->selectedObjects().size(), 1u);
    EXPECT_EQ(app().runningApps().runningAppsArrayController->selectedObjects().front().name, "Player");
    // Quitting pid 710 (Editor) drops its row with no refresh called.
    sim().workspace->applicationTerminated(710);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Browser", "Player"}));

    // With no picker and nothing else reading the lists, launches cost nothing.
    app().runningApps().runningAppsPopover->close();
    // With the picker closed and no trigger or session reading the lists, this launch adds no row.
    runApp(713, "Viewer");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Browser", "Player"}));
}

TEST_F(RunningApps, SearchIgnoresCaseAndAccents) {
    runApp(720, "Éditeur");
    runApp(721, "Browser");
    refresh();
    // "EDIT" matches "Éditeur": upper case against lower case and E against É both compare equal.
    app().runningApps().sessionAppPickSearch->setStringValue("EDIT");
    // changePredicate, with the search field as sender, applies the field's text as the filter on
    // the arranged rows.
    app().runningApps().changePredicate(app().runningApps().sessionAppPickSearch.get());
    EXPECT_EQ(rowNames(), std::vector<std::string>{"Éditeur"});
    // An empty search removes the filter and both rows come back.
    app().runningApps().sessionAppPickSearch->setStringValue("");
    app().runningApps().changePredicate(app().runningApps().sessionAppPickSearch.get());
    EXPECT_EQ(rowNames().size(), 2u);
}

TEST_F(RunningApps, AnAppBasedSessionEndsWhenItsApplicationQuits) {
    runApp(730, "Editor");
    runApp(731, "Browser");
    // Turning this preference on lets the session's automatic end post the notification that is
    // checked last.
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    startAppSession("Editor");
    EXPECT_EQ(session().activationReason(), std::optional<std::string>("Editor is running"));
    // Starting the session also stores the chosen name under "Last Selected App".
    EXPECT_EQ(stored("Last Selected App"), platform::Value("Editor"));

    sim().workspace->applicationTerminated(731);
    EXPECT_TRUE(active()) << "another application quitting changes nothing";
    // Quitting Editor, the application the session follows, ends the session; the notification's
    // title, body and an empty third part are joined with " | ".
    sim().workspace->applicationTerminated(730);
    EXPECT_FALSE(active());
    EXPECT_EQ(lastNotification(), "Session ended | Editor is no longer running | ");
}

TEST_F(RunningApps, StartingWithNoRowSelectedKeepsTheSessionAndReopensThePicker) {
    // An indefinite session already runs, so starting from the picker with nothing selected must
    // leave it as it is.
    start(SessionStartIndefinite);
    advance(0.2);  // past the start sound's debounce
    const auto beeps = sim().application->beepCount();
    // The alert that follows is answered by pressing its first button.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    // The table has no row selected, since no refresh has filled it.
    app().runningApps().selectRunningApp(app().runningApps().runningAppTable.get());
    EXPECT_TRUE(active()) << "a start that starts nothing ends nothing";
    // The refused start beeps once, and the alert's answer shows the picker again.
    EXPECT_EQ(sim().application->beepCount(), beeps + 1);
    EXPECT_TRUE(app().runningApps().runningAppsPopover->isShown()) << "the picker opens again";
    EXPECT_EQ(sounds("end"), 0u);
}

// Start pressed again while the alert is up (the picker opened anew from the
// panel's menu) is answered by that alert: one alert, beeped at each press.
TEST_F(RunningApps, StartingWithNoRowSelectedWhileSaidSoShowsNoSecondAlert) {
    // Beeps are counted from here because each press must add one.
    const auto beeps = sim().application->beepCount();
    auto answer = platform::sim::ScriptedUser::AlertAnswer::pressing(0);
    // prepare runs while the alert is on screen, standing for a second press of Start with nothing
    // selected.
    answer.prepare = [this](platform::ui::Alert&) {
        app().runningApps().selectRunningApp(app().runningApps().runningAppTable.get());
    };
    user().answerNextAlert(answer);
    app().runningApps().selectRunningApp(app().runningApps().runningAppTable.get());
    // One alert for both presses, two beeps, and no modal state left once it is answered.
    EXPECT_EQ(user().alertsShown().size(), 1u);
    EXPECT_EQ(sim().application->beepCount(), beeps + 2);
    EXPECT_FALSE(sim().application->isModal());
}

TEST_F(RunningApps, TheProcessesWithoutWindowsAreWantedOnlyWhileTheListsAreNeededOrAPickerShows) {
    auto& workspace = *sim().workspace;
    // No trigger, session or picker reads the lists yet, so processes without windows are not
    // requested.
    EXPECT_FALSE(workspace.backgroundProcessesWanted());
    auto& triggers = *app().triggers().triggers_ArrayController->contentList();
    // A trigger naming an App, whose Enabled flag is on, added before the triggers as a whole are
    // switched on.
    triggers.append(platform::Value::dictionary({{"Name", "Build"}, {"Enabled", true}, {"App", "cc1plus"}}));
    app().triggers().enabled.set(true);
    // After this second trigger, which names no App, processes without windows are requested
    // because the first trigger needs them.
    triggers.append(platform::Value::dictionary({{"Name", "Other"}, {"Enabled", true}}));
    EXPECT_TRUE(workspace.backgroundProcessesWanted());
    // Removing the App trigger leaves only one without App, so the request is withdrawn.
    triggers.remove(0);
    EXPECT_FALSE(workspace.backgroundProcessesWanted());

    // Showing the picker requests them at once, before any refresh has run.
    showPicker();
    EXPECT_TRUE(workspace.backgroundProcessesWanted()) << "read from the moment the picker counts as shown";
    refresh();
    EXPECT_TRUE(workspace.backgroundProcessesWanted()) << "the picker on screen reads them";
    app().runningApps().runningAppsPopover->close();
    EXPECT_FALSE(workspace.backgroundProcessesWanted()) << "and no longer once it is closed";
}

TEST_F(RunningApps, TheFrontmostApplicationIsFollowedOnlyWhileATriggerNeedsIt) {
    const auto editor = runApp(740, "Editor");
    const auto browser = runApp(741, "Browser");
    // No trigger needs the frontmost application yet, so activating Editor leaves
    // currentFrontmostApp empty.
    ASSERT_TRUE(sim().workspace->activate(*editor));
    EXPECT_EQ(app().runningApps().currentFrontmostApp, "");

    // An enabled trigger with RequireAppFrontmost makes activations count; the next one, Browser,
    // is recorded.
    app().triggers().triggers_ArrayController->contentList()->append(platform::Value::dictionary(
        {{"Name", "Edit"}, {"Enabled", true}, {"App", "Editor"}, {"RequireAppFrontmost", true}}));
    app().triggers().enabled.set(true);
    ASSERT_TRUE(sim().workspace->activate(*browser));
    EXPECT_EQ(app().runningApps().currentFrontmostApp, "Browser");
}

TEST_F(RunningApps, WhoNeedsTheListsFollowsTheTriggersTheSessionAndTheCompanionList) {
    using platform::Value;
    struct Case {
        const char* what;
        Value trigger;
        bool triggersOn;
        bool lists;
        bool frontmost;
    };
    // Lists are needed only with the triggers on and an enabled trigger naming an App; following
    // the frontmost application needs RequireAppFrontmost in addition. The companion list is
    // absent in every case.
    const Case cases[] = {
        {"an App trigger while Triggers are off", Value::dictionary({{"Enabled", true}, {"App", "Editor"}}), false,
         false, false},
        {"a disabled App trigger", Value::dictionary({{"Enabled", false}, {"App", "Editor"}}), true, false, false},
        {"an enabled trigger without App", Value::dictionary({{"Enabled", true}}), true, false, false},
        {"an enabled App trigger", Value::dictionary({{"Enabled", true}, {"App", "Editor"}}), true, true, false},
        {"one that requires the application frontmost",
         Value::dictionary({{"Enabled", true}, {"App", "Editor"}, {"RequireAppFrontmost", true}}), true, true, true},
        {"the frontmost one while Triggers are off",
         Value::dictionary({{"Enabled", true}, {"App", "Editor"}, {"RequireAppFrontmost", true}}), false, false, false},
    };
    auto& triggers = *app().triggers().triggers_ArrayController->contentList();
    const auto& running = app().runningApps();
    for (const Case& c : cases) {
        app().triggers().enabled.set(c.triggersOn);
        // The first case appends and each later one replaces index 0, so exactly one trigger is
        // present when the flags are read.
        if (triggers.empty()) {
            triggers.append(c.trigger);
        } else {
            triggers.replace(0, c.trigger);
        }
        EXPECT_EQ(running.runningAppAndProcessMonitoringIsNeeded, c.lists) << c.what;
        EXPECT_EQ(running.frontmostAppMonitoringIsNeeded, c.frontmost) << c.what;
        EXPECT_FALSE(running.vuvuzodoProcessMonitoringIsNeeded) << c.what;
    }

    // An app-based session needs the lists whatever the triggers say.
    app().triggers().enabled.set(false);
    // Triggers are off, so only the app-based session can make the lists needed.
    runApp(760, "Editor");
    startAppSession("Editor");
    EXPECT_TRUE(running.runningAppAndProcessMonitoringIsNeeded);

    // The companion's list counts from the next decision on.
    const auto list = sim().applicationSupportFolder / "Processes" / "ProcessList.txt";
    std::filesystem::create_directories(list.parent_path());
    std::ofstream(list) << "daemon\n";
    runApp(761, "Browser");
    EXPECT_TRUE(running.vuvuzodoProcessMonitoringIsNeeded);
}

}  // namespace
