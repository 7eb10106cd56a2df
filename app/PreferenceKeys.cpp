/*
 * Holds the registered default value of every stored preference and puts them into the user
 * defaults at launch. registeredPreferenceDefaults builds the table once and hands out the same
 * one every time. initializeClass must run before the preferences are read: it first reads the
 * saved Dock-icon choice and sets the activation policy, then registers the table, then registers
 * a 24-hour-clock default taken from the desktop's calendar, and finally synchronizes. Until a
 * person saves a choice, every key reads its value from here.
 */
#include "app/PreferenceKeys.h"

#include "app/AppDelegate.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

using platform::Value;

// A function-local static is built on the first call, once even if calls race, and lives until the
// program ends, so the returned reference never dangles.
const Value::Dictionary& registeredPreferenceDefaults() {
    using namespace PrefKey;
    // The kind of each entry matters as much as its value: most are integers, a few are booleans,
    // DriveWakeInterval is the text "10" and SessionDurations is an array holding a single 0.
    static const Value::Dictionary table{
        // Sessions, display sleep, statistics
        {std::string(StartSessionAtLaunch), 0},
        {std::string(StartSessionOnWake), 0},
        {std::string(DefaultDuration), 0},
        {std::string(SessionEndTimeCalculation), 0},
        {std::string(CustomDefaultHours), 0},
        {std::string(CustomDefaultMinutes), 0},
        {std::string(CustomDefaultSeconds), 0},
        {std::string(AllowDisplaySleep), 0},
        {std::string(AllowDisplaySleepWhenLocked), 0},
        {std::string(EndSessionsWhenUserSwitches), 0},
        {std::string(EndSessionsOnForcedSleep), 0},
        {std::string(EnableStatistics), 1},
        {std::string(TotalSessionRunTime), 0},
        {std::string(SessionDurations), Value::array({0})},
        // Status item, windows, hotkeys, appearance
        {std::string(StatusItemClick), 0},
        {std::string(HideDockIcon), 1},
        {std::string(ReduceMotion), 0},
        {std::string(DefaultHotkeyAction), 0},
        {std::string(StartNewSessionHotkeyDuration), 0},
        {std::string(CustomHotkeyHours), 0},
        {std::string(CustomHotkeyMinutes), 0},
        {std::string(CustomHotkeySeconds), 0},
        {std::string(CustomSingleUseHours), 0},
        {std::string(CustomSingleUseMinutes), 0},
        {std::string(CustomSingleUseSeconds), 0},
        {std::string(IconStyle), 0},
        {std::string(LowerIconOpacity), 0},
        {std::string(ShowSessionTimeInStatusBar), 0},
        {std::string(StatusBarFontSize), 0},
        {std::string(StatusBarSessionTimeFormat), 0},
        {std::string(ShowSecondsInBarTimeRemaining), 0},
        {std::string(ShowSessionDetailsInMenu), 1},
        {std::string(Use24HourClock), 0},
        {std::string(ManageStatusItemImagePadding), 0},
        {std::string(StatusItemImagePadding), 8},
        {std::string(ShowWelcomeWindow), 1},
        {std::string(SuppressTriggerSessionPrefsChangeWarning), false},
        // Triggers
        {std::string(EnableTriggers), 0},
        {std::string(DisableTriggers), 0},
        {std::string(EnableTriggersOnLaunch), 0},
        // Session features and sleep controls
        {std::string(AllowClosedDisplaySleep), 1},
        {std::string(AllowScreenSaver), 0},
        {std::string(ScreenSaverDelay), 5},
        {std::string(LockScreenForClosedDisplay), 0},
        {std::string(LockScreenAfterInactivity), 0},
        {std::string(LockScreenInactivityDelay), 60},
        {std::string(ScreenLockUsesMouseActivity), 0},
        {std::string(EnableMouseMovement), 0},
        {std::string(StopMouseMovement), 0},
        {std::string(MouseMovementInterval), 60},
        {std::string(MouseMovementInactivityDelay), 300},
        {std::string(MouseMovementSmoothness), 1},
        {std::string(StopMouseMovementInactivityDelay), 1800},
        {std::string(EndSessionOnLowBattery), 0},
        {std::string(LowBatteryPercent), 10},
        {std::string(AlwaysAskToEndForLowBattery), 0},
        {std::string(IgnoreBatteryOnAC), 0},
        {std::string(RestartSessionOnACReconnect), 0},
        {std::string(EnableRizorAvude), 0},
        {std::string(ShowWokeDrivesInMenu), 0},
        {std::string(DriveWakeInterval), "10"},
        {std::string(EnableSessionNotifications), 0},
        {std::string(SessionNotificationInterval), 60},
        {std::string(EnableSessionAutoStartNotifications), 1},
        {std::string(EnableSessionAutoEndNotifications), 1},
        {std::string(EnableNotificationSound), 1},
        {std::string(EnableSessionStateSound), 1},
        {std::string(NotificationSoundStart), 0},
        {std::string(NotificationSoundEnd), 0},
        {std::string(AutoRemoveNotifications), 1},
        {std::string(EnableClosedDisplayWarning), 0},
        {std::string(RepeatClosedDisplayWarning), 0},
        {std::string(AdjustVolumeForClosedDisplayWarning), 0},
        {std::string(RepeatIntervalForClosedDisplayWarning), 300},
        {std::string(VolumeLevelForClosedDisplayWarning), 5},
        {std::string(SuppressClosedDisplayWarning), false},
        {std::string(DownloadTimeout), 30},
        {std::string(ShowDownloadTimeout), true},
    };
    // Every caller gets this one table; it is never copied or rebuilt.
    return table;
}

// Takes the platform and no instance, because it must run before anything reads the defaults.
void AppDelegate::initializeClass(platform::Platform& platform) {
    platform.log->write("Initializing...");
    // Getting the table here builds it, if it was not built yet, before any registration.
    const Value::Dictionary& table = registeredPreferenceDefaults();
    // Read before anything is registered: only a saved choice hides the Dock
    // icon, so a first launch shows it although the registered default is 1.
    const int64_t hideDockIcon = platform.defaults->integerForKey(PrefKey::HideDockIcon);
    // Any saved nonzero value means Accessory, with no Dock icon; 0 or a key never saved means
    // Regular. For example, a stored 1 hides the icon, while a first launch keeps it shown.
    platform.application->setActivationPolicy(hideDockIcon != 0 ? platform::ui::ActivationPolicy::Accessory
                                                                 : platform::ui::ActivationPolicy::Regular);
    // The whole table is registered before the clock entry below, so that entry's value replaces
    // the table's 0 for Use24HourClock.
    platform.defaults->registerDefaults(table);
    // Times read as the desktop's clock shows them until the person chooses.
    platform.defaults->registerDefaults(
        {{std::string(PrefKey::Use24HourClock), platform.calendar->prefers24HourClock() ? 1 : 0}});
    // Makes sure the registered values are in effect before the rest of the launch reads the
    // store.
    platform.defaults->synchronize();
    // Reached on every call; none of the steps above can stop it early.
    platform.log->write("Done initializing.");
}
