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

AppDelegate::AppDelegate(platform::Platform& platform)
    : platform_(platform),
      debugConsole_(std::make_unique<DebugConsole>(platform)),
      general_(std::make_unique<GeneralPreferences>(platform, *platform.defaults)),
      closedDisplayLink_(std::make_unique<ClosedDisplayLink>(*this)),
      closedDisplay_(std::make_unique<ClosedDisplay>(platform, *platform.defaults, *closedDisplayLink_)) {
    makeScreenSaver();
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
    makeLowBattery();
    makeScreenLock();
    idleLink_ = std::make_unique<IdleLink>(*this);
    idleWatch_ = std::make_unique<IdleWatch>(platform, *idleLink_);
    cursorMover_ = std::make_unique<CursorMover>(platform, *platform.defaults, *idleLink_, *featureTracer_);
    runningAppsLink_ = makeRunningAppsLink(*this);
    runningApps_ = std::make_unique<RunningApps>(platform, *platform.defaults, *runningAppsLink_, *featureTracer_);
    screenSaverExceptionsLink_ = makeScreenSaverExceptionsLink(*this);
    screenSaverExceptions_ = std::make_unique<ScreenSaverExceptionLists>(platform, *screenSaver_, *runningApps_,
                                                                         *screenSaverExceptionsLink_, *featureTracer_);
    makeStatistics();
    makeDownloadSession();
    scriptingLink_ = makeScriptingLink(*this);
    scripting_ = std::make_unique<ScriptOperations>(platform, *this, *scriptingLink_, general_->allowDisplaySleep,
                                                    general_->reduceMotion, *screenSaver_, *closedDisplay_,
                                                    *rizorAvude_, *featureTracer_);
    prefs_ = std::make_unique<PreferencesWindow>(platform);
    triggersPaneLink_ = makeTriggersPaneLink(*this);
    triggers_ = std::make_unique<TriggersPane>(platform, *triggersPaneLink_, *prefs_, *screenSaver_,
                                               *screenSaverExceptions_, *runningApps_);
    // After the Triggers pane, whose switch its quick preference shows.
    statusMenuLink_ = std::make_unique<StatusMenuLink>(*this);
    status_ = std::make_unique<StatusMenu>(
        platform, *debugConsole_, *statusMenuLink_, *statusMenuLink_,
        StatusMenuFeatures{*general_, *closedDisplay_, *screenSaver_, *lowBattery_, *screenLock_, *cursorMover_,
                           *rizorAvude_, *hotkeys_, triggers_->enabled});
    paneActions_ = makePaneActionsLink(*this);
    panes_ = makePaneObjects(*this, *paneActions_);
    popoverClose_ = std::make_unique<PopoverCloseButton>(platform, [this] {
        return std::vector{screenSaverExceptions().screenSaverExcPopover,
                           screenSaverExceptions().trigger_screenSaverExcPopover, triggers().triggerConfigPopver};
    });
    alertAnswers_ = makeAlertAnswers(*this);
    alerts_ = std::make_unique<AutoDismissingAlerts>(platform, *alertAnswers_, *featureTracer_);
    layoutParts_ = std::make_unique<InterfaceLayoutParts>(*this);
    layout_ = std::make_unique<layout::Context>(platform, *layoutParts_);
}

// The platform outlives the controller: whatever of it still calls back into
// the controller (timers, delayed sends, observations) is stopped first.
AppDelegate::~AppDelegate() {
    companion_->stop();
    if (layout_->state.metricsObservation != 0 && platform_.localCenter) {
        platform_.localCenter->removeObserver(layout_->state.metricsObservation);
    }
    triggers().ODMonitor.reset();  // its listeners call back from the audio thread
    if (platform_.usbDevices) {
        platform_.usbDevices->stop();
    }
    idleWatch_->stop();
    for (const auto* timer : {&sessionTimer, &triggerTimer}) {
        if (*timer) {
            (*timer)->invalidate();
        }
    }
    if (pendingDockIconCheck != 0 && platform_.runLoop) {
        platform_.runLoop->cancelPerform(pendingDockIconCheck);
    }
    if (platform_.workspace) {
        for (const uint64_t id : runningApplicationsObservations) {
            platform_.workspace->unobserveRunningApplications(id);
        }
    }
    for (const auto& [checkbox, id] : checkboxObservations) {
        checkbox->unobserveState(id);
    }
}

void AppDelegate::setUpController() {
    if (platform_.userNotifications) {
        platform_.userNotifications->setDelegate(notifications_.get());
    }
    defaults = platform_.defaults.get();

    status().sessionDetailsMenuItem = std::make_shared<platform::ui::MenuItem>();
    runningApps_->setUp();
    triggers().triggerAppTableContents.clear();
    triggers().deviceDictionary.clear();

    korvValues = std::make_unique<KorvValues>(platform_);
    korvSession = std::make_unique<KorvSession>(platform_);
    if (platform_.audioDevices) {
        triggers().ODMonitor = std::make_unique<KorvAudio>(
            *platform_.audioDevices, *platform_.runLoop, *platform_.log,
            KorvAudio::Forwarding{whileAlive(*this, [](AppDelegate& app) { app.triggers().updateCurrentOutputDevice(); }),
                                  [this](bool connected) { triggers().updateHeadphonesConnected(connected); }});
        triggers().ODMonitor->startMonitoringOutputs();
    }

    const std::string bundlePath = platform_.application ? platform_.application->identity().bundlePath : "";
    general_->loginItems = std::make_unique<LoginItemController>(platform_.loginItems.get(), bundlePath);

    cursorMover_->followMainScreen();

    ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    allowPrefsSave = true;
    status().statusMenuOpen = false;
}
