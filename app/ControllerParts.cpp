/*
 * Defines ControllerParts' constructor and destructor. The constructor creates only the sixteen
 * area objects, each handed a reference back to this object. Every feature, window and link
 * pointer stays null until AppDelegate's constructor fills them in. The destructor is defined
 * here, where every forward-declared type is complete, because destroying a std::unique_ptr member
 * needs the full type.
 */
#include "app/ControllerParts.h"

#include "app/ClosedDisplayControl.h"
#include "app/CompanionControl.h"
#include "app/DebugTrace.h"
#include "app/DownloadControl.h"
#include "app/HotkeysControl.h"
#include "app/IdleControl.h"
#include "app/IdleLink.h"
#include "app/InterfaceLayoutParts.h"
#include "app/LowBatteryControl.h"
#include "app/PreferenceStore.h"
#include "app/RizorAvudeControl.h"
#include "app/ScreenLockControl.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "app/StatusMenuLink.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "features/FeatureTrace.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/companion/CompanionFolder.h"
#include "features/downloads/DownloadSession.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/general/GeneralPreferences.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/idle/IdleWatch.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "features/scripting/ScriptOperations.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/debug/DebugConsole.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/layout/LayoutContext.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "interface/windows/PopoverCloseButton.h"

// Members are built in header order, whatever order this list shows. The areas are declared last,
// so they are built after the null feature pointers and destroyed before the features. An area
// constructor that reached a feature here would find it null.
ControllerParts::ControllerParts(platform::Platform& platform)
    : platform_(platform),
      notices_(std::make_unique<SystemNotices>(*this)),
      sessions_(std::make_unique<SessionControl>(*this)),
      triggerControl_(std::make_unique<TriggerControl>(*this)),
      windows_(std::make_unique<WindowControl>(*this)),
      preferences_(std::make_unique<PreferenceStore>(*this)),
      trace_(std::make_unique<DebugTrace>(*this)),
      statisticsControl_(std::make_unique<StatisticsControl>(*this)),
      closedDisplayControl_(std::make_unique<ClosedDisplayControl>(*this)),
      lowBatteryControl_(std::make_unique<LowBatteryControl>(*this)),
      idleControl_(std::make_unique<IdleControl>(*this)),
      screenSaverControl_(std::make_unique<ScreenSaverControl>(*this)),
      screenLockControl_(std::make_unique<ScreenLockControl>(*this)),
      downloadControl_(std::make_unique<DownloadControl>(*this)),
      rizorAvudeControl_(std::make_unique<RizorAvudeControl>(*this)),
      companionControl_(std::make_unique<CompanionControl>(*this)),
      hotkeysControl_(std::make_unique<HotkeysControl>(*this)) {}

// Defaulted out of line so the unique_ptr members are destroyed where their types are complete.
ControllerParts::~ControllerParts() = default;
