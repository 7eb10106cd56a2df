/*
 * Names each preferences-store key once, as a compile-time string_view, so every reader, writer
 * and SettingDeclaration uses the same constant instead of repeating the text. Because each key is
 * inline constexpr, it has one definition shared by every file that includes this header, and
 * nothing is built at run time. The constant names may be changed freely. The strings may not: a
 * key is matched by its exact characters, so a changed string finds nothing that earlier runs
 * stored under the old one.
 */
#pragma once

#include <string_view>

// The keys of the preferences store, spelled exactly as they are stored
// (some spellings look wrong; they are the stored names and must stay).
namespace PrefKey {

// --- Sessions, display sleep, statistics -----------------------------------------
inline constexpr std::string_view StartSessionAtLaunch = "Start Session At Launch";
inline constexpr std::string_view StartSessionOnWake = "Start Session On Wake";
inline constexpr std::string_view DefaultDuration = "Default Duration";
inline constexpr std::string_view SessionEndTimeCalculation = "Session End Time Calcuation";
// One duration is kept here as three keys. durationOf in core/SessionDuration.h turns such a
// triple into seconds: hours 1, minutes 30, seconds 0 gives 3600 + 1800 + 0 = 5400.
inline constexpr std::string_view CustomDefaultHours = "Custom Time Default Duration Hours";
inline constexpr std::string_view CustomDefaultMinutes = "Custom Time Default Duration Minutes";
inline constexpr std::string_view CustomDefaultSeconds = "Custom Time Default Duration Seconds";
inline constexpr std::string_view AllowDisplaySleep = "Allow Display Sleep";
inline constexpr std::string_view AllowDisplaySleepWhenLocked = "Allow Display Sleep When Screen Is Locked";
// The stored text and the constant name share only their start, so search the code by the
// constant; the stored text will not match the name.
inline constexpr std::string_view EndSessionsWhenUserSwitches = "End Sessions when FUS";
inline constexpr std::string_view EndSessionsOnForcedSleep = "End Sessions On Forced Sleep";
inline constexpr std::string_view EnableStatistics = "Enable Statistics";
inline constexpr std::string_view TotalSessionRunTime = "Total Session Run Time";
inline constexpr std::string_view SessionDurations = "Session Durations";

// --- Status item, windows, hotkeys, appearance --------------------------------------
inline constexpr std::string_view StatusItemClick = "Status Item Click";
inline constexpr std::string_view HideDockIcon = "Hide Dock Icon";
inline constexpr std::string_view ReduceMotion = "Reduce Motion";
// These two are stored without spaces, unlike the keys around them; their exact casing and spacing
// are part of the key.
inline constexpr std::string_view DefaultHotkeyAction = "DefaultHotkeyAction";
inline constexpr std::string_view StartNewSessionHotkeyDuration = "StartNewSessionHotkeyDuration";
// The hotkey's custom time, split into hours, minutes and seconds like the three custom default
// duration keys above.
inline constexpr std::string_view CustomHotkeyHours = "Custom Time HotKey Hours";
inline constexpr std::string_view CustomHotkeyMinutes = "Custom Time HotKey Minutes";
inline constexpr std::string_view CustomHotkeySeconds = "Custom Time HotKey Seconds";
// A separate hours, minutes and seconds triple, for the single-use custom time.
inline constexpr std::string_view CustomSingleUseHours = "Custom Time Single-Use Hours";
inline constexpr std::string_view CustomSingleUseMinutes = "Custom Time Single-Use Minutes";
inline constexpr std::string_view CustomSingleUseSeconds = "Custom Time Single-Use Seconds";
inline constexpr std::string_view IconStyle = "Icon Style";
inline constexpr std::string_view LowerIconOpacity = "Lower Icon Opacity";
inline constexpr std::string_view ShowSessionTimeInStatusBar = "Show Session Time In Status Bar";
inline constexpr std::string_view StatusBarFontSize = "Status Bar Font Size";
inline constexpr std::string_view StatusBarSessionTimeFormat = "Status Bar Session Time Format";
inline constexpr std::string_view ShowSecondsInBarTimeRemaining = "Show Seconds In Bar Time Remaining";
inline constexpr std::string_view ShowSessionDetailsInMenu = "Show Session Details In Menu";
inline constexpr std::string_view Use24HourClock = "Use 24 Hour Clock";
inline constexpr std::string_view ManageStatusItemImagePadding = "Manage Status Item Image Padding";
inline constexpr std::string_view StatusItemImagePadding = "Status Item Image Padding";
inline constexpr std::string_view ShowWelcomeWindow = "Show Welcome Window";
inline constexpr std::string_view SuppressTriggerSessionPrefsChangeWarning =
    "Suppress Trigger Session Prefs Change Warning";

// --- Triggers -----------------------------------------------------------------------
inline constexpr std::string_view EnableTriggers = "Enable Triggers";
inline constexpr std::string_view DisableTriggers = "Disable Triggers";
inline constexpr std::string_view EnableTriggersOnLaunch = "Enable Triggers On Launch";

// --- Session features and sleep controls ----------------------------------------------
inline constexpr std::string_view AllowClosedDisplaySleep = "Allow Closed-Display Sleep";
inline constexpr std::string_view AllowScreenSaver = "Allow Screen Saver";
inline constexpr std::string_view ScreenSaverDelay = "Screen Saver Delay";
// Here and in the warning keys below, the stored text uses an abbreviation where the constant
// names say ClosedDisplay. SuppressClosedDisplayWarning and AllowClosedDisplaySleep spell it out
// in their text, so a text search must try both forms.
inline constexpr std::string_view LockScreenForClosedDisplay = "Lock Screen For CDM";
inline constexpr std::string_view LockScreenAfterInactivity = "Lock Screen After Inactivity";
inline constexpr std::string_view LockScreenInactivityDelay = "Lock Screen Inactivity Delay";
inline constexpr std::string_view ScreenLockUsesMouseActivity = "Screen Lock Uses Mouse Activity";
inline constexpr std::string_view EnableMouseMovement = "Enable Mouse Movement";
// EnableMouseMovement and StopMouseMovement are separate keys, as are MouseMovementInactivityDelay
// and StopMouseMovementInactivityDelay; each has its own stored value.
inline constexpr std::string_view StopMouseMovement = "Stop Mouse Movement";
inline constexpr std::string_view MouseMovementInterval = "Mouse Movement Interval";
inline constexpr std::string_view MouseMovementInactivityDelay = "Mouse Movement Inactivity Delay";
inline constexpr std::string_view MouseMovementSmoothness = "Mouse Movement Smoothness";
inline constexpr std::string_view StopMouseMovementInactivityDelay = "Stop Mouse Movement Inactivity Delay";
inline constexpr std::string_view EndSessionOnLowBattery = "End Session On Low Battery";
inline constexpr std::string_view LowBatteryPercent = "Low Battery Percent";
inline constexpr std::string_view AlwaysAskToEndForLowBattery = "Always Ask to End For Low Battery";
inline constexpr std::string_view IgnoreBatteryOnAC = "Ignore Battery on AC";
// The stored text carries a prefix the constant name leaves out; keep it exactly as written.
inline constexpr std::string_view RestartSessionOnACReconnect = "Restart DD Session on AC Reconnect";
inline constexpr std::string_view EnableRizorAvude = "Enable Rizor Avude";
inline constexpr std::string_view ShowWokeDrivesInMenu = "Show Woke Drives In Menu";
inline constexpr std::string_view DriveWakeInterval = "Drive Wake Interval";
inline constexpr std::string_view EnableSessionNotifications = "Enable Session Notifications";
inline constexpr std::string_view SessionNotificationInterval = "Session Notification Interval";
inline constexpr std::string_view EnableSessionAutoStartNotifications = "Enable Session Auto Start Notifications";
inline constexpr std::string_view EnableSessionAutoEndNotifications = "Enable Session Auto End Notifications";
inline constexpr std::string_view EnableNotificationSound = "Enable Notification Sound";
inline constexpr std::string_view EnableSessionStateSound = "Enable Session State Sound";
inline constexpr std::string_view NotificationSoundStart = "Notification Sound Start";
inline constexpr std::string_view NotificationSoundEnd = "Notification Sound End";
inline constexpr std::string_view AutoRemoveNotifications = "Auto Remove Notifications";
inline constexpr std::string_view EnableClosedDisplayWarning = "Enable CDM Warning";
inline constexpr std::string_view RepeatClosedDisplayWarning = "Repeat CDM Warning";
inline constexpr std::string_view AdjustVolumeForClosedDisplayWarning = "Adjust Volume For CDM Warning";
inline constexpr std::string_view RepeatIntervalForClosedDisplayWarning = "Repeat Interval For CDM Warning";
inline constexpr std::string_view VolumeLevelForClosedDisplayWarning = "Volume Level For CDM Warning";
inline constexpr std::string_view SuppressClosedDisplayWarning = "Suppress Closed Display Warning";
inline constexpr std::string_view DownloadTimeout = "Download Timeout";
inline constexpr std::string_view ShowDownloadTimeout = "Show Download Timeout";

// --- Stored without a registered default ----------------------------------------------
inline constexpr std::string_view TriggerData = "Trigger Data";
inline constexpr std::string_view RizorAvudeData = "Rizor Avude Data";
inline constexpr std::string_view ScreenSaverExceptions = "Screen Saver Exceptions";
// From here through AllowScreenSaverHotKey the keys are camel case without spaces. The last two
// capitalise the K of HotKey, while StartStopHotkey, StartHotkey, StopHotkey and ShowMenuHotkey do
// not.
inline constexpr std::string_view CustomActiveImage = "CustomActiveImage";
inline constexpr std::string_view CustomInactiveImage = "CustomInactiveImage";
inline constexpr std::string_view StartStopHotkey = "StartStopHotkey";
inline constexpr std::string_view StartHotkey = "StartHotkey";
inline constexpr std::string_view StopHotkey = "StopHotkey";
inline constexpr std::string_view ShowMenuHotkey = "ShowMenuHotkey";
inline constexpr std::string_view AllowDisplaySleepHotKey = "AllowDisplaySleepHotKey";
inline constexpr std::string_view AllowScreenSaverHotKey = "AllowScreenSaverHotKey";
inline constexpr std::string_view LastSelectedApp = "Last Selected App";
inline constexpr std::string_view OtherTimeClockLastSelection = "Other Time Clock Last Selection";
inline constexpr std::string_view ReenableTriggersDelay = "Reenable Triggers Delay";
// Stored starting with a lower-case letter, unlike every other key in this list.
inline constexpr std::string_view ClosedDisplayModeEnabled = "cdmEnabled";
inline constexpr std::string_view PrefsConversionComplete = "Prefs Conversion Complete";
inline constexpr std::string_view LastKnownAppVersion = "Last Known App Version";
// The constant name and its stored text differ entirely. Code refers to the constant, and the text
// must stay exactly as it is for earlier stored values to be found.
inline constexpr std::string_view PreviousVersionMarker = "Enable Verbose Logging";

}  // namespace PrefKey
