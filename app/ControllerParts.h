#pragma once

#include <memory>

#include "core/KorvSession.h"
#include "core/KorvValues.h"
#include "platform/Platform.h"
#include "platform/foundation/Object.h"

class AboutWindow;
class AbsentUserAnswers;
class AutoDismissingAlerts;
class ClosedDisplay;
class ClosedDisplayControl;
class ClosedDisplaySession;
class CompanionControl;
class CompanionFolder;
class CompanionSession;
class CursorMover;
class CustomDurationPopover;
class CustomImageSheet;
class DebugConsole;
class DebugTrace;
class DownloadControl;
class DownloadSession;
class DownloadSessionHost;
class DurationSheet;
class FeatureTracer;
class GeneralPreferences;
class HotkeySession;
class Hotkeys;
class HotkeysControl;
class IdleControl;
class IdleLink;
class IdleWatch;
class InterfaceLayoutParts;
class LowBattery;
class LowBatteryControl;
class LowBatterySession;
class Notifications;
class NotificationsSession;
class PaneActions;
struct PaneObjects;
class PopoverCloseButton;
class PreferenceStore;
class PreferencesWindow;
class RizorAvude;
class RizorAvudeControl;
class RizorAvudeSession;
class RunningApps;
class RunningAppsSession;
class ScreenLock;
class ScreenLockControl;
class ScreenLockSession;
class ScreenSaver;
class ScreenSaverControl;
class ScreenSaverExceptionLists;
class ScreenSaverExceptionSession;
class ScreenSaverSession;
class ScriptOperations;
class ScriptSession;
class SessionControl;
class SessionStatistics;
class StatisticsControl;
class StatisticsSession;
class StatusMenu;
class StatusMenuLink;
class SystemNotices;
class TriggerControl;
class TriggersPane;
class TriggersPaneHost;
class WelcomeWindow;
class WindowControl;
namespace layout {
class Context;
}

// The controller's parts as the code of each area reaches them: the objects
// made for the whole run and the areas of the controller's operations, each
// declared in a header of its own, so a change to one area rebuilds only the
// files that use it. The application controller (app/AppDelegate.h) makes them
// and runs the launch and the shut-down. Main thread only.
class ControllerParts : public platform::Object {
public:
    explicit ControllerParts(platform::Platform& platform);
    ~ControllerParts() override;

    platform::Platform& platform() const { return platform_; }
    StatusMenu& status() const { return *status_; }
    GeneralPreferences& general() const { return *general_; }
    ScriptOperations& scripting() const { return *scripting_; }
    DebugConsole& debugConsole() const { return *debugConsole_; }
    SessionStatistics& statistics() const { return *statistics_; }
    ClosedDisplay& closedDisplay() const { return *closedDisplay_; }
    RunningApps& runningApps() const { return *runningApps_; }
    LowBattery& lowBattery() const { return *lowBattery_; }
    IdleWatch& idleWatch() const { return *idleWatch_; }
    CursorMover& cursorMover() const { return *cursorMover_; }
    ScreenSaver& screenSaver() const { return *screenSaver_; }
    ScreenLock& screenLock() { return *screenLock_; }
    DownloadSession& downloadSession() const { return *downloadSession_; }
    RizorAvude& rizorAvude() { return *rizorAvude_; }
    CompanionFolder& companion() { return *companion_; }
    TriggersPane& triggers() const { return *triggers_; }
    ScreenSaverExceptionLists& screenSaverExceptions() const { return *screenSaverExceptions_; }
    WelcomeWindow& welcome() const { return *welcome_; }
    AboutWindow& about() const { return *about_; }
    CustomDurationPopover& customDuration() const { return *customDuration_; }
    DurationSheet& durationSheet() const { return *durationSheet_; }
    CustomImageSheet& customImageSheet() const { return *customImageSheet_; }
    layout::Context& layout() const { return *layout_; }
    PaneObjects& panes() const { return *panes_; }
    PreferencesWindow& prefs() const { return *prefs_; }
    PopoverCloseButton& popoverClose() const { return *popoverClose_; }
    Notifications& notifications() const { return *notifications_; }
    AutoDismissingAlerts& alerts() const { return *alerts_; }
    Hotkeys& hotkeys() { return *hotkeys_; }

    // --- The areas of the controller's operations ------------------------------
    DebugTrace& trace() const { return *trace_; }
    PreferenceStore& preferences() const { return *preferences_; }
    SessionControl& sessions() const { return *sessions_; }
    SystemNotices& notices() const { return *notices_; }
    TriggerControl& triggerControl() const { return *triggerControl_; }
    WindowControl& windows() const { return *windows_; }
    StatisticsControl& statisticsControl() const { return *statisticsControl_; }
    ClosedDisplayControl& closedDisplayControl() const { return *closedDisplayControl_; }
    LowBatteryControl& lowBatteryControl() const { return *lowBatteryControl_; }
    IdleControl& idleControl() const { return *idleControl_; }
    ScreenSaverControl& screenSaverControl() const { return *screenSaverControl_; }
    ScreenLockControl& screenLockControl() const { return *screenLockControl_; }
    DownloadControl& downloadControl() const { return *downloadControl_; }
    RizorAvudeControl& rizorAvudeControl() const { return *rizorAvudeControl_; }
    CompanionControl& companionControl() const { return *companionControl_; }
    HotkeysControl& hotkeysControl() const { return *hotkeysControl_; }

private:
    platform::Platform& platform_;

public:
    // --- What the machine is, read at launch ----------------------------------------
    bool thisMacIsLaptop = false;
    bool batteryInstalled = false;

    // --- The objects made for the whole run ------------------------------------------
    platform::UserDefaults* defaults = nullptr;
    std::unique_ptr<KorvValues> korvValues;
    std::unique_ptr<KorvSession> korvSession;
    // What the preference panes are made from and call; made with the window,
    // kept until every control that calls it is gone.
    std::unique_ptr<PaneActions> paneActions_;
    std::unique_ptr<PaneObjects> panes_;
    std::unique_ptr<DebugConsole> debugConsole_;  // first: every other part writes to it
    std::unique_ptr<GeneralPreferences> general_;  // the General pane's settings, read across the program
    // The session features, each owning its state, settings and controls.
    std::unique_ptr<ClosedDisplaySession> closedDisplayLink_;
    std::unique_ptr<ClosedDisplay> closedDisplay_;
    std::unique_ptr<ScreenSaverSession> screenSaverSession_;  // before the screen saver that holds it
    std::unique_ptr<ScreenSaver> screenSaver_;
    std::unique_ptr<FeatureTracer> featureTracer_;  // the console rows of the features below
    std::unique_ptr<RizorAvudeSession> rizorAvudeLink_;
    std::unique_ptr<RizorAvude> rizorAvude_;
    std::unique_ptr<CompanionSession> companionLink_;
    std::unique_ptr<CompanionFolder> companion_;  // only watches with the companion installed
    std::unique_ptr<HotkeySession> hotkeysLink_;
    std::unique_ptr<Hotkeys> hotkeys_;
    std::unique_ptr<LowBatterySession> lowBatterySession_;
    std::unique_ptr<LowBattery> lowBattery_;
    std::unique_ptr<ScreenLockSession> screenLockSession_;  // before the lock that holds it
    std::unique_ptr<ScreenLock> screenLock_;
    std::unique_ptr<NotificationsSession> notificationsLink_;  // before the notifications that hold it
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<IdleLink> idleLink_;  // before the idle sampling and the cursor mover that hold it
    std::unique_ptr<IdleWatch> idleWatch_;
    std::unique_ptr<CursorMover> cursorMover_;
    std::unique_ptr<RunningAppsSession> runningAppsLink_;  // before the lists that hold it
    std::unique_ptr<RunningApps> runningApps_;
    // The windows of interface/, each owning its controls; made with the main interface.
    std::unique_ptr<WelcomeWindow> welcome_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<CustomDurationPopover> customDuration_;
    std::unique_ptr<DurationSheet> durationSheet_;
    std::unique_ptr<CustomImageSheet> customImageSheet_;
    std::unique_ptr<StatisticsSession> statisticsSession_;  // before the statistics that hold it
    std::unique_ptr<SessionStatistics> statistics_;
    std::unique_ptr<DownloadSessionHost> downloadHost_;  // before the download session that holds it
    std::unique_ptr<DownloadSession> downloadSession_;
    std::unique_ptr<TriggersPaneHost> triggersPaneLink_;  // before the pane that holds it
    std::unique_ptr<TriggersPane> triggers_;
    std::unique_ptr<ScreenSaverExceptionSession> screenSaverExceptionsLink_;  // before the lists that hold it
    std::unique_ptr<ScreenSaverExceptionLists> screenSaverExceptions_;
    std::unique_ptr<ScriptSession> scriptingLink_;  // before the script operations that hold it
    std::unique_ptr<ScriptOperations> scripting_;
    std::unique_ptr<StatusMenuLink> statusMenuLink_;  // before the status menu that holds it
    std::unique_ptr<StatusMenu> status_;  // the status item and its menu
    std::unique_ptr<PreferencesWindow> prefs_;
    std::unique_ptr<PopoverCloseButton> popoverClose_;
    std::unique_ptr<AbsentUserAnswers> alertAnswers_;  // before the questions that hold it
    std::unique_ptr<AutoDismissingAlerts> alerts_;

    // --- The interface: the layout's parts and what it keeps between its passes.
    std::unique_ptr<InterfaceLayoutParts> layoutParts_;  // before the context that holds it
    std::unique_ptr<layout::Context> layout_;

    // --- The areas, last: what they hold (the system's notices, the session's and the
    // engine's timers) goes before the objects above that it refers to.
    std::unique_ptr<SystemNotices> notices_;
    std::unique_ptr<SessionControl> sessions_;
    std::unique_ptr<TriggerControl> triggerControl_;
    std::unique_ptr<WindowControl> windows_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<DebugTrace> trace_;
    std::unique_ptr<StatisticsControl> statisticsControl_;
    std::unique_ptr<ClosedDisplayControl> closedDisplayControl_;
    std::unique_ptr<LowBatteryControl> lowBatteryControl_;
    std::unique_ptr<IdleControl> idleControl_;
    std::unique_ptr<ScreenSaverControl> screenSaverControl_;
    std::unique_ptr<ScreenLockControl> screenLockControl_;
    std::unique_ptr<DownloadControl> downloadControl_;
    std::unique_ptr<RizorAvudeControl> rizorAvudeControl_;
    std::unique_ptr<CompanionControl> companionControl_;
    std::unique_ptr<HotkeysControl> hotkeysControl_;
};
