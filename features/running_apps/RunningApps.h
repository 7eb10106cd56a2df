#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/running_apps/RunningAppEntry.h"
#include "features/running_apps/RunningAppsRule.h"
#include "platform/Platform.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Predicate.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class FeatureTracer;

// What the running-application lists need of the rest of the program,
// answered by the controller: the running session, the trigger list and the
// trigger editor's App picker (it shows the same rows with twin controls),
// and the companion's process list.
class RunningAppsSession {
public:
    virtual ~RunningAppsSession() = default;

    // The trigger list's part of the decision who needs the lists, with the
    // running session's.
    virtual RunningAppsFacts facts() const = 0;
    // The running application-based session's application; nothing without one.
    virtual std::optional<std::string> appBasedSessionApp() const = 0;
    // A pass of the trigger engine, while Triggers are on.
    virtual void passTriggers() = 0;

    // The companion's process list exists.
    virtual bool companionListExists() const = 0;
    // The names in it; the application that quit last is taken out and forgotten.
    virtual std::vector<std::string> companionProcesses() = 0;

    // The trigger editor's popover is on screen.
    virtual bool triggerPickerShown() const = 0;
    // ... and shows another criterion than the App one.
    virtual bool triggerEditorShowsOtherCriterion() const = 0;
    // The App editor's hide-helpers box and search field.
    virtual platform::Ref<platform::ui::Button> triggerHelperBox() const = 0;
    virtual platform::Ref<platform::ui::TextField> triggerSearchField() const = 0;

    virtual bool sessionActive() const = 0;
    // Ends the running session without its end sound: a new one follows.
    virtual void endSessionBeforeNewOne() = 0;
    // Starts a session that lasts while the named application runs.
    virtual void startAppBasedSession(const std::string& name, const std::string& reason) = 0;
    // Opens the session picker as the status menu's item does.
    virtual void reopenPicker() = 0;
    virtual void endSession() = 0;
    // The notice of a session ended without asking.
    virtual void tellSessionEnded(const std::string& subtitle) = 0;
};

// The account of what runs (the names of the running regular applications,
// of the other applications and the companion's processes, the frontmost
// application) and the pickers that show it: the session picker's popover
// with its table, search field and hide-helpers box, and the one list of rows
// both pickers show. Starts sessions that last while an application runs and
// ends them when it quits. Main thread only.
class RunningApps {
public:
    RunningApps(platform::Platform& platform, platform::UserDefaults& store, RunningAppsSession& session,
                FeatureTracer& tracer);
    RunningApps(const RunningApps&) = delete;
    RunningApps& operator=(const RunningApps&) = delete;

    // Launch values: no names yet, nothing followed, the stored last pick.
    void setUp();

    // --- The lists -----------------------------------------------------------------
    std::vector<std::string> runningAppNames;      // regular applications
    std::vector<std::string> runningProcessNames;  // the other applications and the companion's processes
    std::string currentFrontmostApp;  // followed only while a trigger needs it
    std::string lastAppToQuit;        // localized name of the application that quit last
    // One refresh even while a picker is on screen; used up by it.
    bool allowAppAndProcessRefresh = false;
    // The rows carry the applications' own icons (once a picker asked).
    bool getAppIcons = false;
    bool runningAppAndProcessMonitoringIsNeeded = false;
    bool frontmostAppMonitoringIsNeeded = false;
    bool vuvuzodoProcessMonitoringIsNeeded = false;  // the companion's list exists

    // --- The pickers ---------------------------------------------------------------
    std::optional<platform::ui::Predicate> searchPredicate;  // the pickers' filter
    // One list of rows serves both pickers, so their filter narrows both.
    platform::Ref<platform::ui::ArrayController<RunningAppEntry>> runningAppsArrayController;
    // The session picker (made by the launch's interface).
    platform::Ref<platform::ui::Popover> runningAppsPopover;
    platform::Ref<platform::ui::ViewController> runningAppsPopoverVC;
    platform::Ref<platform::ui::View> runningAppView;
    platform::Ref<platform::ui::TableView> runningAppTable;
    platform::Ref<platform::ui::Button> dontShowHelperApps;  // regular applications only
    platform::Ref<platform::ui::TextField> sessionAppPickSearch;
    std::string lastSelectedApp;  // the application last picked for an app-based session

    // --- Refresh (RunningAppsRefresh.cpp) ----------------------------------------------
    // Lists anew unless a picker on screen holds its rows still and no refresh
    // was allowed; then filters the pickers again and checks an app-based session.
    void maintainRunningAppsAndProcesses(platform::Object* sender);
    // One refresh with the applications' icons.
    void refreshAppsAndProcesses(platform::Object* sender);
    // [localized name, icon] of a running application; no icon when none is known.
    std::pair<std::string, platform::Ref<platform::graphics::Image>> getAppNameAndIcon(
        const platform::ui::RunningApplication& application) const;
    // Whether a picker is on screen: its rows change only for a launch, a
    // quit or a refresh allowed explicitly.
    bool runningAppsPickerIsShowing() const;

    // --- Search (AppSearch.cpp) ------------------------------------------------------
    void changePredicate(platform::Object* sender);
    void refreshAppSearch();

    // --- App-based sessions (AppBasedSessions.cpp) ----------------------------------------
    // Shows the session picker at the anchor, the last picked application selected.
    void showPicker(const platform::Ref<platform::ui::View>& anchor);
    void selectRunningApp(platform::Object* sender);
    void runChecksForAppBasedSessions();

    // --- Who needs the lists (AppMonitoring.cpp) ------------------------------------------
    void appQuitOrLaunched();
    void appSwitchedFocus();
    void setBoolsForAppAndProcessMonitoring();
    bool appFocusMonitoringIsNeeded() const;
    // Tells the workspace whether the processes without windows are read now.
    void tellWhetherProcessesAreRead();

private:
    // Selects the row of that name on the pickers, when one is there.
    void reselect(const std::string& name);

    bool takingLaunchIntoPicker_ = false;  // a launch or quit while a picker is on screen
    bool sayingNoneIsChosen_ = false;      // the alert that no row is chosen is up
    platform::Platform& platform_;
    platform::UserDefaults& store_;
    RunningAppsSession& session_;
    FeatureTracer& tracer_;
};
