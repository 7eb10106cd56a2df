/*
 * Builds the controller's objects in AppDelegate's constructor, stops their callbacks in its
 * destructor, and does the launch-time wiring in setUpController. The constructor creates each
 * link or session object before the feature that takes it by reference, and each feature after the
 * features it is given, so every reference passed points at a built object. Some areas build their
 * own features, such as the screen saver, low battery, screen lock, statistics and download
 * session. The destructor first stops whatever could still call back: companion watching,
 * observers, device monitors, timers and delayed performs. setUpController is a separate step
 * after construction that creates korvValues and korvSession and sets launch values.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppDelegate.h"
#include "app/IdleLink.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/debug/DebugConsole.h"
#include "features/general/GeneralPreferences.h"
#include "features/scripting/ScriptOperations.h"
#include "features/downloads/DownloadSession.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "features/statistics/SessionStatistics.h"
#include "app/ClosedDisplayLink.h"
#include "app/StatusMenuLink.h"
#include "app/FeatureLinks.h"
#include "app/InterfaceLayoutParts.h"
#include "app/PaneActionsLink.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "features/FeatureTrace.h"
#include "features/companion/CompanionFolder.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/running_apps/RunningApps.h"
#include "app/WhileAlive.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "app/triggers/TriggersPaneLink.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/windows/PopoverCloseButton.h"
#include "app/DownloadControl.h"
#include "app/LowBatteryControl.h"
#include "app/PreferenceStore.h"
#include "app/ScreenLockControl.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvSession.h"
#include "core/KorvValues.h"
#include "interface/layout/LayoutContext.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"

// The debug console comes first because the header notes that every other part writes to it.
AppDelegate::AppDelegate(platform::Platform& platform) : ControllerParts(platform) {
    debugConsole_ = std::make_unique<DebugConsole>(platform);
    general_ = std::make_unique<GeneralPreferences>(platform, *platform.defaults);
    closedDisplayLink_ = std::make_unique<ClosedDisplayLink>(*this);
    // closedDisplay_ holds a reference to closedDisplayLink_, so the link must exist first; the
    // same pairing holds for each link and feature below.
    closedDisplay_ = std::make_unique<ClosedDisplay>(platform, *platform.defaults, *closedDisplayLink_);
    // The area builds screenSaver_, which the exception lists, scripting, Triggers pane and status
    // menu below dereference.
    screenSaverControl().makeScreenSaver();
    featureTracer_ = makeConsoleTracer(*this);
    rizorAvudeLink_ = makeRizorAvudeLink(*this);
    rizorAvude_ = std::make_unique<RizorAvude>(platform, *platform.defaults, *rizorAvudeLink_, *featureTracer_);
    companionLink_ = makeCompanionLink(*this);
    companion_ = std::make_unique<CompanionFolder>(platform, *this, *companionLink_);
    hotkeysLink_ = makeHotkeysLink(*this);
    hotkeys_ = std::make_unique<Hotkeys>(platform, *platform.defaults, *this, *hotkeysLink_, *featureTracer_);
    notificationsLink_ = makeNotificationsLink(*this);
    notifications_ =
        std::make_unique<Notifications>(platform, *platform.defaults, *notificationsLink_, *featureTracer_);
    // lowBattery_ and screenLock_ must exist before the status menu, which takes both by
    // reference.
    lowBatteryControl().makeLowBattery();
    screenLockControl().makeScreenLock();
    // One IdleLink is shared by the idle sampling and the cursor mover.
    idleLink_ = std::make_unique<IdleLink>(*this);
    idleWatch_ = std::make_unique<IdleWatch>(platform, *idleLink_);
    cursorMover_ = std::make_unique<CursorMover>(platform, *platform.defaults, *idleLink_, *featureTracer_);
    runningAppsLink_ = makeRunningAppsLink(*this);
    runningApps_ = std::make_unique<RunningApps>(platform, *platform.defaults, *runningAppsLink_, *featureTracer_);
    screenSaverExceptionsLink_ = makeScreenSaverExceptionsLink(*this);
    // Needs both screenSaver_ and runningApps_ built above.
    screenSaverExceptions_ = std::make_unique<ScreenSaverExceptionLists>(platform, *screenSaver_, *runningApps_,
                                                                         *screenSaverExceptionsLink_, *featureTracer_);
    statisticsControl().makeStatistics();
    downloadControl().makeDownloadSession();
    scriptingLink_ = makeScriptingLink(*this);
    // Passes two members of general_ by reference, so general_ must stay alive as long as
    // scripting_ does.
    scripting_ = std::make_unique<ScriptOperations>(platform, *this, *scriptingLink_, general_->allowDisplaySleep,
                                                    general_->reduceMotion, *screenSaver_, *closedDisplay_,
                                                    *rizorAvude_, *featureTracer_);
    prefs_ = std::make_unique<PreferencesWindow>(platform);
    triggersPaneLink_ = makeTriggersPaneLink(*this);
    triggers_ = std::make_unique<TriggersPane>(platform, *triggersPaneLink_, *prefs_, *screenSaver_,
                                               *screenSaverExceptions_, *runningApps_);
    // After the Triggers pane, whose switch its quick preference shows.
    statusMenuLink_ = std::make_unique<StatusMenuLink>(*this);
    // statusMenuLink_ fills two parameters of the status menu; the Triggers pane's enabled member
    // is passed in as well.
    status_ = std::make_unique<StatusMenu>(
        platform, *debugConsole_, *statusMenuLink_, *statusMenuLink_,
        StatusMenuFeatures{*general_, *closedDisplay_, *screenSaver_, *lowBattery_, *screenLock_, *cursorMover_,
                           *rizorAvude_, *hotkeys_, triggers_->enabled});
    paneActions_ = makePaneActionsLink(*this);
    panes_ = makePaneObjects(*this, *paneActions_);
    // The lambda looks up the popovers on each call, not once here, so it sees whatever the
    // exception lists and Triggers pane hold at that time.
    popoverClose_ = std::make_unique<PopoverCloseButton>(platform, [this] {
        return std::vector{screenSaverExceptions().screenSaverExcPopover,
                           screenSaverExceptions().trigger_screenSaverExcPopover, triggers().triggerConfigPopver};
    });
    // alertAnswers_ is made before alerts_, which holds it by reference.
    alertAnswers_ = makeAlertAnswers(*this);
    alerts_ = std::make_unique<AutoDismissingAlerts>(platform, *alertAnswers_, *featureTracer_);
    // layoutParts_ is made before layout_, which holds it; they are the last objects built.
    layoutParts_ = std::make_unique<InterfaceLayoutParts>(*this);
    layout_ = std::make_unique<layout::Context>(platform, *layoutParts_);
}

// The platform outlives the controller: whatever of it still calls back into
// the controller (timers, delayed sends, observations) is stopped first.
AppDelegate::~AppDelegate() {
    // The destructor body runs before any member is destroyed, so every object touched here still
    // exists.
    companion_->stop();
    // An id of 0 means no metrics observation was installed.
    if (layout_->state.metricsObservation != 0 && platform().localCenter) {
        platform().localCenter->removeObserver(layout_->state.metricsObservation);
    }
    triggers().ODMonitor.reset();  // its listeners call back from the audio thread
    if (platform().usbDevices) {
        platform().usbDevices->stop();
    }
    idleWatch_->stop();
    // Pointers to the two timer members are used so the timers themselves are not copied; a timer
    // that was never made is skipped.
    for (const auto* timer : {&sessions().sessionTimer, &triggerControl().triggerTimer}) {
        if (*timer) {
            (*timer)->invalidate();
        }
    }
    // An id of 0 means no Dock icon check is waiting.
    if (windows().pendingDockIconCheck != 0 && platform().runLoop) {
        platform().runLoop->cancelPerform(windows().pendingDockIconCheck);
    }
    if (platform().workspace) {
        // Removes each running-application observation that the sessions area recorded, and only
        // when a workspace exists.
        for (const uint64_t id : sessions().runningApplicationsObservations) {
            platform().workspace->unobserveRunningApplications(id);
        }
    }
    for (const auto& [checkbox, id] : sessions().checkboxObservations) {
        checkbox->unobserveState(id);
    }
}

void AppDelegate::setUpController() {
    // The notifications object is passed as the delegate by raw pointer; notifications_ keeps
    // ownership.
    if (platform().userNotifications) {
        platform().userNotifications->setDelegate(notifications_.get());
    }
    // defaults points into the platform and is valid only while the platform lives.
    defaults = platform().defaults.get();

    status().sessionDetailsMenuItem = std::make_shared<platform::ui::MenuItem>();
    runningApps_->setUp();
    // The application table and device dictionary start empty at launch.
    triggers().triggerAppTableContents.clear();
    triggers().deviceDictionary.clear();

    // Until these two exist, the null checks in the links answer -1 or false.
    korvValues = std::make_unique<KorvValues>(platform());
    korvSession = std::make_unique<KorvSession>(platform());
    if (platform().audioDevices) {
        // The audio monitor is made only when audio devices exist; otherwise ODMonitor stays null
        // and the destructor's reset does nothing.
        triggers().ODMonitor = std::make_unique<KorvAudio>(
            *platform().audioDevices, *platform().runLoop, *platform().log,
            KorvAudio::Forwarding{
                whileAlive(*this, [](AppDelegate& app) { app.triggers().updateCurrentOutputDevice(); }),
                [this](bool connected) { triggers().updateHeadphonesConnected(connected); }});
        triggers().ODMonitor->startMonitoringOutputs();
    }

    // Without an application object the login item controller gets an empty bundle path.
    const std::string bundlePath = platform().application ? platform().application->identity().bundlePath : "";
    general_->loginItems = std::make_unique<LoginItemController>(platform().loginItems.get(), bundlePath);

    cursorMover_->followMainScreen();

    // The screen-saver delay is set to the largest uint64_t value.
    sessions().ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    preferences().allowPrefsSave = true;
    status().statusMenuOpen = false;
}
