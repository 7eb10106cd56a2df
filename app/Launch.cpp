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

void AppDelegate::applicationDidFinishLaunching(LaunchStep stopAfter, LaunchStep doneThrough) {
    const auto runs = [&](LaunchStep step) { return doneThrough < step && step <= stopAfter; };
    std::optional<DebugScope> scope;
    if (runs(LaunchStep::ControllerSetUp)) {
        resetConsole();
        scope.emplace(*debugConsole_, "applicationDidFinishLaunching");

        if (platform_.defaults && platform_.defaults->contains(kPreviousVersionMarker)) {
            // The converter owns the rest of this run: nothing else is set up.
            launchedForMigration = true;
            prefsConverter = std::make_shared<KorvPrefsConverter>(*this);
            prefsConverter->askToConvertKorv3Prefs();
            return;
        }

        setUpController();
        dropStoredValuesOfWrongKind();
        setUpPopovers();
        hideSessionStacksAndZoomButton();
        localizeSegmentedControls();
        localizeTableColumnHeaders();
        localizePlaceholderText();
        status().setUpStatusItem();
        status().styleStatusMenuHeaders();
    }
    if (launchedForMigration) {
        return;
    }

    if (runs(LaunchStep::SystemObserved)) {
        createRequiredDirectories();
        platform::files::remove(platform_.applicationSupportFolder / "Processes" / "ProcessList.txt");
        setupLidStateNotification();
        if (checkForKorvaneVuvuzodo()) {
            watchCompanionFolder();
        }
        setUpObservers();
        setInterfacePictures();

        refreshStatisticsAtLaunch();

        const PowerStateRecord powerState = korvValues ? korvValues->getCurrentPowerState() : PowerStateRecord{};
        batteryInstalled = powerState.hasBattery();
        if (!batteryInstalled) {
            platform_.log->write("No battery found, disabling battery dependent functions");
            lowBattery_->switchOffForGood();
        } else if (platform_.powerSources) {
            powerSourceObservation = platform_.powerSources->addChangeObserver(
                whileAlive(*this, [](AppDelegate& app) { app.handlePowerSourceChange(); }));
        }
        startReachabilityNotifier();
    }

    if (runs(LaunchStep::ListsLoaded)) {
        buildPrefsViews();
        status().buildStatusIconsDict();
        updateScreenSaverSliderLabel(this);
        triggers().updateTriggerScreenSaverSliderLabel(this);
        loadRizorAvudeList();
        triggers().loadTriggerList();
        triggers().convertTriggerDNSTexts();
        triggers().addTriggerTypeID();
        triggers().registerTriggerListTask();
        setUpHotKeyBindings();
        scripting_->install();
    }

    if (runs(LaunchStep::PreferencesLoaded)) {
        loadPrefsFromDefaults(this);
    }

    if (runs(LaunchStep::Finished)) {
        status().updateStatusIconPickerOff();
        reactToPrefsChange(this);
        initialTriggerValueLoad(this);
        enableDisableRizorAvude(this);
        lowBattery_->followRule();
        lowBattery_->thresholdChanged();
        volumesChanged();
        followMountTable(*this);
        maintainRunningAppsAndProcesses(this);
        appQuitOrLaunched();
        appSwitchedFocus();
        setBoolsForAppAndProcessMonitoring();
        removeLockAndCursorControlsOnOlderSystems();
        useLightAppearanceOnOlderSystems();

        setupButtonObservers();
        if (notifications_->sendReminders.get()) {
            notifications_->enableDisableSessionReminderTimer();
        }
        triggers().backFillTriggerScreenSaverSettings();
        updatePrefsView(this);
        for (const auto& window : {welcome().window, prefs().prefsWindow, about().window}) {
            setInitialPositionOfWindow(window);
        }
        showWelcomeWindowAtLaunch();
        // What the launch itself changed in the store (stored triggers converted
        // and completed, values put right) is written now, once: a crash before
        // the quit would otherwise redo it, from whatever the store holds by
        // then. A start that changed nothing writes nothing.
        if (allowPrefsSave && defaults != nullptr) {
            defaults->synchronize();
        }
        writePreferencesAfterChanges();
        if (defaults != nullptr) {
            // A delay chosen anew may bring a check of the idle sampling due sooner.
            defaults->addChangeObserver(whileAlive(*this, [](AppDelegate& app) { app.followIdleSampling(); }));
        }
    }
}

void AppDelegate::handlePowerSourceChange() {
    manageClosedDisplayMode();
    const PowerStateRecord powerState = korvValues ? korvValues->getCurrentPowerState() : PowerStateRecord{};
    // A list that shrank below two elements (the battery went away) leaves the
    // last known inputs in place; the checks below still run.
    if (powerState.elements.size() > 1) {
        currentBatteryCharge = powerState.elements[0];
        powerAdapterIsConnected = static_cast<int64_t>(powerState.elements[1]);
    }
    if (triggerTimer && triggerTimer->isValid()) {
        triggerTimer->fire();
    }
    if (lowBattery_->watching()) {
        lowBattery_->check();
    }
}
