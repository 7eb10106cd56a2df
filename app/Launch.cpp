// The launch: the class set-up, the controller and its interface, then the
// steps in their binding order. Preference controls are loaded
// before the triggers, the drive keep-alive and the battery monitor are
// switched on, and the checkbox observers come only after all of those, so the
// states the launch itself sets start no checkbox reactions.

#include <memory>
#include <optional>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "app/KorvPrefsConverter.h"
#include "app/Launch.h"
#include "app/MountTableFollowing.h"
#include "app/WhileAlive.h"
#include "core/PreferenceKeys.h"
#include "drawing/StatusIconKit.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/companion/CompanionFolder.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/scripting/ScriptOperations.h"
#include "app/MainInterface.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "app/ClosedDisplayControl.h"
#include "app/CompanionControl.h"
#include "app/DebugTrace.h"
#include "app/HotkeysControl.h"
#include "app/IdleControl.h"
#include "app/PreferenceStore.h"
#include "app/RizorAvudeControl.h"
#include "features/running_apps/RunningApps.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"

namespace {

// The marker key of the previous major version's preferences.
constexpr std::string_view kPreviousVersionMarker = "Enable Verbose Logging";

}  // namespace

std::shared_ptr<AppDelegate> launchApplication(platform::Platform& platform, LaunchStep stopAfter) {
    AppDelegate::initializeClass(platform);
    // Before anything can show: the previous version's question, asked
    // before the rest of the launch, carries the icon like every later window.
    if (platform.application) platform.application->setApplicationIconImage(StatusIconKit::imageOfHeartPill());
    auto app = std::make_shared<AppDelegate>(platform);
    buildMainInterface(*app);
    platform.application->setWillTerminate([controller = std::weak_ptr<AppDelegate>(app)] {
        if (const auto alive = controller.lock()) alive->applicationWillTerminate();
    });
    app->applicationDidFinishLaunching(stopAfter);
    return app;
}

void continueLaunch(AppDelegate& controller, LaunchStep doneThrough, LaunchStep stopAfter) {
    controller.applicationDidFinishLaunching(stopAfter, doneThrough);
}

ControllerParts& controllerParts(AppDelegate& controller) { return controller; }

void AppDelegate::applicationDidFinishLaunching(LaunchStep stopAfter, LaunchStep doneThrough) {
    const auto runs = [&](LaunchStep step) { return doneThrough < step && step <= stopAfter; };
    std::optional<DebugScope> scope;
    if (runs(LaunchStep::ControllerSetUp)) {
        trace().resetConsole();
        scope.emplace(*debugConsole_, "applicationDidFinishLaunching");

        if (platform().defaults && platform().defaults->contains(kPreviousVersionMarker)) {
            // The converter owns the rest of this run: nothing else is set up.
            launchedForMigration = true;
            prefsConverter = std::make_shared<KorvPrefsConverter>(*this);
            prefsConverter->askToConvertKorv3Prefs();
            return;
        }

        setUpController();
        preferences().dropStoredValuesOfWrongKind();
        windows().setUpPopovers();
        windows().hideSessionStacksAndZoomButton();
        windows().localizeSegmentedControls();
        windows().localizeTableColumnHeaders();
        windows().localizePlaceholderText();
        status().setUpStatusItem();
        status().styleStatusMenuHeaders();
    }
    if (launchedForMigration) {
        return;
    }

    if (runs(LaunchStep::SystemObserved)) {
        companionControl().createRequiredDirectories();
        platform::files::remove(platform().applicationSupportFolder / "Processes" / "ProcessList.txt");
        closedDisplayControl().setupLidStateNotification();
        if (companionControl().checkForKorvaneVuvuzodo()) {
            companionControl().watchCompanionFolder();
        }
        notices().setUpObservers();
        windows().setInterfacePictures();

        statisticsControl().refreshStatisticsAtLaunch();

        const PowerStateRecord powerState = korvValues ? korvValues->getCurrentPowerState() : PowerStateRecord{};
        batteryInstalled = powerState.hasBattery();
        if (!batteryInstalled) {
            platform().log->write("No battery found, disabling battery dependent functions");
            lowBattery_->switchOffForGood();
        } else if (platform().powerSources) {
            powerSourceObservation = platform().powerSources->addChangeObserver(
                whileAlive(*this, [](AppDelegate& app) { app.handlePowerSourceChange(); }));
        }
        notices().startReachabilityNotifier();
    }

    if (runs(LaunchStep::ListsLoaded)) {
        windows().buildPrefsViews();
        status().buildStatusIconsDict();
        screenSaverControl().updateScreenSaverSliderLabel(this);
        triggers().updateTriggerScreenSaverSliderLabel(this);
        preferences().loadRizorAvudeList();
        triggers().loadTriggerList();
        triggers().convertTriggerDNSTexts();
        triggers().addTriggerTypeID();
        triggers().registerTriggerListTask();
        hotkeysControl().setUpHotKeyBindings();
        scripting_->install();
    }

    if (runs(LaunchStep::PreferencesLoaded)) {
        preferences().loadPrefsFromDefaults(this);
    }

    if (runs(LaunchStep::Finished)) {
        status().updateStatusIconPickerOff();
        preferences().reactToPrefsChange(this);
        triggerControl().initialTriggerValueLoad(this);
        rizorAvudeControl().enableDisableRizorAvude(this);
        lowBattery_->followRule();
        lowBattery_->thresholdChanged();
        notices().volumesChanged();
        followMountTable(*this);
        runningApps().maintainRunningAppsAndProcesses(this);
        runningApps().appQuitOrLaunched();
        runningApps().appSwitchedFocus();
        runningApps().setBoolsForAppAndProcessMonitoring();
        windows().removeLockAndCursorControlsOnOlderSystems();
        windows().useLightAppearanceOnOlderSystems();

        sessions().setupButtonObservers();
        if (notifications_->sendReminders.get()) {
            notifications_->enableDisableSessionReminderTimer();
        }
        triggers().backFillTriggerScreenSaverSettings();
        windows().updatePrefsView(this);
        for (const auto& window : {welcome().window, prefs().prefsWindow, about().window}) {
            windows().setInitialPositionOfWindow(window);
        }
        windows().showWelcomeWindowAtLaunch();
        // What the launch itself changed in the store (stored triggers converted
        // and completed, values put right) is written now, once: a crash before
        // the quit would otherwise redo it, from whatever the store holds by
        // then. A start that changed nothing writes nothing.
        if (preferences().allowPrefsSave && defaults != nullptr) {
            defaults->synchronize();
        }
        preferences().writePreferencesAfterChanges();
        if (defaults != nullptr) {
            // A delay chosen anew may bring a check of the idle sampling due sooner.
            defaults->addChangeObserver(
                whileAlive(*this, [](AppDelegate& app) { app.idleControl().followIdleSampling(); }));
        }
        // Said only by a launch that went through: the upgrade offer's run never gets here.
        platform().log->write("Korvane is running");
    }
}

void AppDelegate::handlePowerSourceChange() {
    closedDisplayControl().manageClosedDisplayMode();
    const PowerStateRecord powerState = korvValues ? korvValues->getCurrentPowerState() : PowerStateRecord{};
    // A list that shrank below two elements (the battery went away) leaves the
    // last known inputs in place; the checks below still run.
    if (powerState.elements.size() > 1) {
        triggerControl().currentBatteryCharge = powerState.elements[0];
        triggerControl().powerAdapterIsConnected = static_cast<int64_t>(powerState.elements[1]);
    }
    if (triggerControl().triggerTimer && triggerControl().triggerTimer->isValid()) {
        triggerControl().triggerTimer->fire();
    }
    if (lowBattery_->watching()) {
        lowBattery_->check();
    }
}
