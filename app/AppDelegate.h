#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Launch.h"
#include "app/SystemObservations.h"
#include "core/KorvSession.h"
#include "core/KorvValues.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/layout/LayoutContext.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FolderWatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class DebugConsole;
class GeneralPreferences;
class ScriptOperations;
class ScriptSession;
class KorvAlert;
class ScreenSaver;
class ScreenSaverSession;
class ScreenLock;
class ScreenLockSession;
class SessionStatistics;
class StatisticsSession;
class DownloadSession;
class DownloadSessionHost;
class KorvPrefsConverter;
class TriggerWakeups;
class TriggersPane;
class TriggersPaneHost;
class PopoverCloseButton;
class InterfaceLayoutParts;
class AbsentUserAnswers;
class AutoDismissingAlerts;
class ScreenSaverExceptionLists;
class ScreenSaverExceptionSession;
class RunningApps;
class RunningAppsSession;
class PaneActions;
struct PaneObjects;

// The session features and the adapters they call back through are only named
// here: a file that uses one includes its header, so a change to a feature's
// header rebuilds the files that use it, not everything that sees the controller.
class ClosedDisplay;
class ClosedDisplaySession;
class CompanionFolder;
class CompanionSession;
class CursorMover;
class FeatureTracer;
class HotkeySession;
class Hotkeys;
class IdleLink;
class IdleWatch;
class LowBattery;
class LowBatterySession;
class Notifications;
class NotificationsSession;
class RizorAvude;
class RizorAvudeSession;
class StatusMenuLink;

// The application controller: one object for the whole run holding the
// state and most operations of the core, the interface, the session features
// and the triggers. Each area's operations live in files of their own folder;
// the declarations below are grouped by the file that defines them, and the
// fields by area. Main thread only.
class AppDelegate : public platform::Object,
                    public platform::ui::TextFieldDelegate {
public:
    explicit AppDelegate(platform::Platform& platform);
    ~AppDelegate() override;

    platform::Platform& platform() const { return platform_; }
    StatusMenu& status() const { return *status_; }

    // ======================================================================
    // Operations, by the file that defines them
    // ======================================================================

    // --- app/ControllerSetup.cpp: the owned objects and launch values ------
    void setUpController();
    GeneralPreferences& general() const { return *general_; }
    ScriptOperations& scripting() const { return *scripting_; }

    // --- app/DebugTrace.cpp: the debug console (interface/debug/DebugConsole.h) ---
    DebugConsole& debugConsole() const { return *debugConsole_; }
    bool debug() const;
    void updateConsole(const std::string& source, const std::string& message);
    void enableDisableDebugMode(platform::Object* sender);
    void clearConsole(platform::Object* sender);
    void resetConsole();
    void debugRow(const std::string& message);
    void debugCalled(const char* name);

    // --- app/Statistics.cpp: how long sessions run (features/statistics/) ------
    SessionStatistics& statistics() const { return *statistics_; }
    void makeStatistics();
    void startSessionDurationAccumulation();
    bool howLongIsShown() const;
    void followShownHowLong();
    void recordFinishedSessionStatistics();
    void resetStatistics(platform::Object* sender);
    void enableDisableStatistics(platform::Object* sender);
    void refreshStatisticsAtLaunch();

    // --- app/PreferenceKeys.cpp: the class set-up ----------------------------
    // Once per process, before the first controller exists: applies the Dock
    // policy from the stored "Hide Dock Icon" (read before anything is
    // registered, so a first launch shows the Dock icon), then registers the
    // defaults of the preference keys.
    static void initializeClass(platform::Platform& platform);

    // --- app/PreferencesLoad.cpp: the controls take the stored values ---------
    void loadPrefsFromDefaults(platform::Object* sender);
    // Stored values of another kind than their key's registered default are
    // logged and removed, so every reader sees the default instead.
    void dropStoredValuesOfWrongKind();

    // --- app/PreferencesSave.cpp: the controls go back to the store ------------
    void savePreferences(platform::Object* sender);
    void blockPreferencesSaving();
    // Once the launch is done, any change of the store reaches the file at once
    // while saving is allowed: a choice is kept when it is made.
    void writePreferencesAfterChanges();

    // --- app/DependentControls.cpp: controls that follow other controls --------
    void reactToPrefsChange(platform::Object* sender);

    // --- app/PreferencesReset.cpp: reset of every stored preference -------------
    void askToResetAllPrefs(platform::Object* sender);
    void resetPrefsSheetCompletion(int64_t response);

    // --- app/Relaunch.cpp: starting the program anew ----------------------
    void relaunchAfterDelay(double delay);

    // --- app/SessionControl.cpp: starting, ticking and ending a session -------
    // Starts a session from a SessionStartCode or a number of seconds; the
    // status item as sender takes the default-duration pop-up's tag instead.
    // A code below SessionStartNoCountdown is refused and starts nothing.
    void startSessionWithDuration(platform::Object* sender, int64_t duration);
    // The start button of the custom-duration popover.
    void startOtherTimedSession(platform::Object* sender);
    void checkSessionTime();   // the countdown's tick
    void checkSessionClock();  // the until-clock session's tick
    // Ends the session, whatever state it is in; runs every step every time.
    void killSession();
    // Ends a running session without its end sound, for the new one that
    // starts at once; called only once the new start is sure to happen.
    void endSessionForNewOne();
    // Keeps the single-use display assertion in line with "Allow Display Sleep".
    void enableDisableDisplaySleep(platform::Object* sender);
    // The end of an until-clock start: end-time text, the common start steps,
    // then the clock check, run once at once.
    void startUntilClockSession(platform::Date endDate);

    // --- app/SessionTicks.cpp: when the countdown or clock check ticks ----------
    // A countdown of this many seconds starts counting now.
    void startCountdown(int64_t seconds);
    // The session's one tick timer, for a countdown or (given its end) an until-clock session.
    void makeSessionTimer(platform::Value clockEnd);
    // The countdown's seconds left by the clock (0 without a countdown).
    int64_t countdownRemaining() const;
    // Brings the record's seconds left up to the clock between ticks.
    void refreshTimeRemaining();
    // The running until-clock session's end, carried by its tick.
    std::optional<platform::Date> clockSessionEnd() const;
    // Now on the timed session's clock: the monotonic reading for a countdown,
    // the wall clock's seconds for an until-clock session.
    double sessionClockNow() const;
    // The next tick: when what a person sees of the count next changes (every
    // second while the status menu or seconds are shown), at the latest the end;
    // at the next second when how the count is shown has just changed.
    void planSessionTick(bool shownFormChanged = false);

    // --- app/SessionReactions.cpp: reactions to observed changes ---------------
    // The one handler of every observed change. The change holds "new" and,
    // where the observation asks for it, "old"; the running applications'
    // "old" is the list of names of the applications that have just quit
    // (null for one without a name).
    void observeValueForKeyPath(std::string_view keyPath, const platform::Object* object,
                                const platform::Value& change, const void* context);
    // The context marker of the two running-applications observations.
    static const void* runningApplicationsObservationContext();
    // The parts of the dispatcher's table.
    void sessionStateChanged();
    void sessionStarted();
    void sessionEnded();
    void runningApplicationsChanged(const platform::Value& change);

    // --- app/KeyValueObservers.cpp: registering the observations ---------------
    // The session record's "active", "timeRemaining" and "cdmEnabled", then
    // the workspace's running applications twice (new and old values).
    void observeSessionAndRunningApplications();
    // The state of the twenty preference checkboxes.
    void setupButtonObservers();

    // --- app/SystemObservers.cpp: the system notices the controller follows ---
    // Registers every notification handler below and the session and
    // running-applications observations, once at launch; kept for the run.
    void setUpObservers();

    // --- app/NetworkChangeHandlers.cpp: the network's trigger inputs -----------
    void networkChanged(const platform::Notification& notification);

    // --- app/ReachabilityNotifier.cpp: the network-change notices --------------
    // Counts a cellular connection as reachable and starts the notices that
    // reach networkChanged.
    void startReachabilityNotifier();

    // --- app/VolumeHandlers.cpp: the mounted volumes ---------------------------
    // The trigger editor's volume pop-up lists the mounted volumes again (never
    // a "Preboot" one), then the drive menu follows when it is shown.
    void volumesChanged();

    // --- app/SleepWakeHandlers.cpp: sleep, wake and power-off ------------------
    void receiveSleepNotif(const platform::Notification& notification);
    void receiveWakeNotif(const platform::Notification& notification);
    void receivePowerOffNotif(const platform::Notification& notification);

    // --- app/ScreenLockHandlers.cpp: screen lock and the screen saver -----------
    void screenLocked(const platform::Notification& notification);
    void screenUnlocked(const platform::Notification& notification);
    void screensaverStarted(const platform::Notification& notification);
    void screensaverStopped(const platform::Notification& notification);

    // --- app/UserSwitchHandlers.cpp: fast user switching ------------------------
    void switchedAccountsOut();
    void switchedAccountsIn();

    // --- app/ScreenChangeHandlers.cpp: the screens and the desktop's look -----
    void displayConfigChanged(const platform::Notification& notification);
    // The light or dark look changed: the welcome pictures follow, a second later.
    void themeChanged(const platform::Notification& notification);

    // --- app/windows/DockIcon.cpp: the Dock icon and window deactivation ----------
    void showHideDockIcon(platform::Object* sender);
    // The checkbox's half of the rule, without the older systems' window levels.
    void applyDockIconPolicy();
    // Registered for the resign-key notification of every window.
    void windowWillClose(const platform::Notification& notification);

    // --- app/ClosedDisplayLink.cpp: closed-display mode, forwarded to the feature ---
    ClosedDisplay& closedDisplay() const { return *closedDisplay_; }
    void manageClosedDisplayMode();
    // Subscribes to the lid messages once at launch; false when it cannot.
    bool setupLidStateNotification();
    void cdmAlert();
    // Shut-down: a volume restore of the warning tone still waiting is done now.
    void restorePendingSystemSound();
    void triggerEnableDisableLidSleep(platform::Object* sender);

    // --- app/RunningAppsLink.cpp: the running-application lists and pickers (features/running_apps/) -
    RunningApps& runningApps() const { return *runningApps_; }
    void maintainRunningAppsAndProcesses(platform::Object* sender);
    std::pair<std::string, platform::Ref<platform::graphics::Image>> getAppNameAndIcon(
        const platform::ui::RunningApplication& application) const;
    void changePredicate(platform::Object* sender);
    void refreshAppSearch();
    void selectRunningApp(platform::Object* sender);
    void runChecksForAppBasedSessions();
    void appQuitOrLaunched();
    void appSwitchedFocus();
    void setBoolsForAppAndProcessMonitoring();
    bool appFocusMonitoringIsNeeded() const;

    // --- app/triggers/TriggerEngine.cpp: the evaluation pass --------------------
    void checkForTriggerActivation();

    // --- app/triggers/CPUSampling.cpp: the processor load of the CPU criteria ----
    void checkIfCPUTimerShouldBeRunning();
    void getCPUUsage();

    // --- app/triggers/TriggerInputs.cpp: the inputs the engine reads ------------
    // Seeds the stored inputs (network, displays, power) when triggers go on.
    void readTriggerInputs();

    // --- app/LowBatteryLink.cpp: the low-battery rule (features/low_battery/) ------
    LowBattery& lowBattery() const { return *lowBattery_; }
    void makeLowBattery();

    // --- app/IdleLink.cpp: idle sampling and the cursor mover (features/idle/) -----
    IdleWatch& idleWatch() const { return *idleWatch_; }
    CursorMover& cursorMover() const { return *cursorMover_; }
    void updateSysIdleTime();
    void followIdleSampling();
    void updateMouseMoveUI(platform::Object* sender);

    // --- app/ScreenSaverSession.cpp: the screen saver (features/screen_saver/) ------
    ScreenSaver& screenSaver() const { return *screenSaver_; }
    void makeScreenSaver();
    void observeScreenSaverPreference();  // with the checkbox observers
    void setCrrntSssnVls();
    void checkIfScreenSaverShouldActivate();
    bool scrnSvrAllwdFrCrrntSssn() const;
    void updateCurrentSessionScreenSaverExceptions(platform::Object* sender);
    void enableDisableScreenSaverTimer(platform::Object* sender);
    void updateScreenSaverSliderLabel(platform::Object* sender);

    // --- app/ScreenLockSession.cpp: the screen lock (features/screen_lock/) ------------
    ScreenLock& screenLock() { return *screenLock_; }
    void makeScreenLock();
    void checkIfScreenShouldLockForIdle();
    void lockScreen();

    // --- app/DownloadLink.cpp: download sessions (features/downloads/) ----------
    DownloadSession& downloadSession() const { return *downloadSession_; }
    void makeDownloadSession();
    void selectFileForMonitoring(platform::Object* sender);
    void startDownloadSession(const std::string& path);

    // --- app/RizorAvudeLink.cpp: keeping drives awake (features/drive_keepalive/) ---
    RizorAvude& rizorAvude() { return *rizorAvude_; }
    void enableDisableRizorAvude(platform::Object* sender);
    void wakeDrives(platform::Object* sender);
    void updateRizorAvudeList(platform::Object* sender);

    // --- app/SupportFolders.cpp: support folders and the companion ---------
    void createRequiredDirectories();
    bool checkForKorvaneVuvuzodo();

    // --- app/CompanionLink.cpp: the companion's folder (features/companion/) ------
    CompanionFolder& companion() { return *companion_; }
    void watchCompanionFolder();
    std::vector<std::string> getAdditionalProcessesFromKorvaneVuvuzodo();

    // --- The Triggers pane (interface/triggers/) and the exception lists (features/screen_saver/)
    TriggersPane& triggers() const { return *triggers_; }
    ScreenSaverExceptionLists& screenSaverExceptions() const { return *screenSaverExceptions_; }

    // --- app/triggers/TriggerSwitch.cpp: the trigger engine's master switch -----
    void initialTriggerValueLoad(platform::Object* sender);

    // --- app/Launch.cpp: the launch sequence and what it installs -------------
    // The steps after `doneThrough` up to and including `stopAfter` (app/Launch.h).
    void applicationDidFinishLaunching(LaunchStep stopAfter = LaunchStep::Finished,
                                       LaunchStep doneThrough = LaunchStep::Created);
    // The power-source callback: closed-display decision, power inputs of the
    // triggers, then the trigger and low-battery checks.
    void handlePowerSourceChange();

    // --- app/LaunchTables.cpp: launch-time tables and the stored lists ----------

    // --- app/Shutdown.cpp: the shut-down sequence -------------------------------
    void applicationWillTerminate();

    // --- app/ListStore.cpp: the stored trigger and Rizor Avude lists ------------
    // Launch: the stored lists become the content of their array controllers.
    // A stored value that is not a list is logged and stays in the store until
    // the list has rows of its own again (see saveTableData).
    void loadRizorAvudeList();
    // Stores both lists whole; an edit in either table runs its follow-ups.
    void saveTableData(platform::Object* sender);
    // The minus segment of an editable table: removes the selected row of the
    // list the sender belongs to, then stores both lists.
    void removeObjectFromTable(platform::Object* sender);

    // --- app/windows/Popovers.cpp: the popovers' behaviour and content ------------
    void setUpPopovers();

    // --- app/windows/LaunchHiddenViews.cpp: views the launch hides ----------------
    void hideSessionStacksAndZoomButton();

    // --- app/windows/WindowLinks.cpp: the windows of interface/, forwarded to them -
    WelcomeWindow& welcome() const { return *welcome_; }
    AboutWindow& about() const { return *about_; }
    CustomDurationPopover& customDuration() const { return *customDuration_; }
    DurationSheet& durationSheet() const { return *durationSheet_; }
    CustomImageSheet& customImageSheet() const { return *customImageSheet_; }
    void updateWelcomeWindow(platform::Object* sender);
    void updateWelcomeViewImages();
    void fillAboutWindowText();
    void switchAboutWindowView(platform::Object* sender);
    void updateOtherTimeWindow(platform::Object* sender);
    void editDefaultDuration(platform::Object* sender);
    void saveDefaultDuration(platform::Object* sender);
    void beginCustomImageSheet();
    void saveCustomStatusIcons(platform::Object* sender);
    platform::Ref<platform::graphics::Image> imageFromStoredData(const platform::Value::Data& storedImage);

    // --- app/InterfaceLayoutParts.cpp: the layout of every window and pane -------
    layout::Context& layout() const { return *layout_; }

    // --- app/windows/TextFieldFilter.cpp: what the delegated text fields accept --
    void controlTextDidChange(platform::ui::TextField& field) override;

    // --- app/windows/InterfacePictures.cpp: pictures given at launch --------------
    void setInterfacePictures();

    // --- app/PaneActionsLink.cpp: what the preference panes are made from (interface/preferences/PaneObjects.h) ---
    PaneObjects& panes() const { return *panes_; }

    // --- app/windows/PrefsPaneSwitch.cpp: the preferences window (interface/preferences/) ---
    PreferencesWindow& prefs() const { return *prefs_; }
    void buildPrefsViews();
    void updatePrefsView(platform::Object* sender);
    void updatePrefsSessionsView(platform::Object* sender);

    // --- app/windows/OlderSystemControls.cpp: features missing before 10.14 -------
    void removeLockAndCursorControlsOnOlderSystems();
    void useLightAppearanceOnOlderSystems();

    // --- app/windows/WindowPlacement.cpp: where windows first appear --------------
    void setInitialPositionOfWindow(const platform::Ref<platform::ui::Window>& window);

    // --- app/windows/PopoverNotices.cpp: popovers showing and closing -----
    PopoverCloseButton& popoverClose() const { return *popoverClose_; }
    void popoverWillShow(const platform::Notification& notification);
    void popoverDidShow(const platform::Notification& notification);
    void popoverDidClose(const platform::Notification& notification);
    void closePopover(platform::Object* sender);

    // --- app/windows/WindowsByTag.cpp: windows and sheets opened and closed -
    // Opens the window or popover of the sender's ShowWindowTag.
    void showAnyWindow(platform::Object* sender);
    void showPreferencesWindow();
    void closeAnyWindow(platform::Object* sender);
    void endAnySheet(platform::Object* sender);
    void quitKorvane(platform::Object* sender);
    void windowDidBecomeKey(const platform::Notification& notification);
    // Follow whether the trigger configuration sheet is up.
    void windowWillBeginSheet(const platform::Notification& notification);
    void windowDidEndSheet(const platform::Notification& notification);

    // --- app/NotificationsLink.cpp: notifications and sounds (features/notifications/) ---
    Notifications& notifications() const { return *notifications_; }

    // --- app/AlertAnswers.cpp: questions for an absent user (interface/alerts/) ---
    AutoDismissingAlerts& alerts() const { return *alerts_; }
    void killAlert1();
    void killAlert2(bool force);
    int64_t runAutoDismissableAlert(const platform::Ref<KorvAlert>& alert);
    void closeCurrentAlertWithoutAction();

    // --- app/windows/Warnings.cpp: the closed-display warning, remembered answers -
    void warnAboutClosedDisplaySleep();
    void resetAllWarnings(platform::Object* sender);

    // --- app/triggers/TriggerDisabling.cpp: switching Triggers off for a while ---
    void askToDisableTriggers();
    void reEnableTriggers(platform::Object* sender);
    // Unticks the switch and runs it.
    void switchTriggersOff();
    void armTriggerReenable(int64_t seconds);

    // --- app/windows/WelcomeAtLaunch.cpp: the welcome window at launch -------------
    void showWelcomeWindowAtLaunch();

    // --- app/HotkeysLink.cpp: the six global hotkeys (features/hotkeys/) ---------
    Hotkeys& hotkeys() { return *hotkeys_; }
    void setUpHotKeyBindings();

    // --- app/RuntimeLocalization.cpp: texts code sets at launch ---------
    // The strings table's text for the key; the key itself when it has none.
    std::string localizedText(std::string_view key) const;
    void localizeSegmentedControls();
    void localizeTableColumnHeaders();
    void localizePlaceholderText();

private:
    platform::Platform& platform_;

public:
    // ======================================================================
    // Fields, by area
    // ======================================================================

    // --- Owned objects (live for the whole run) ----------------------------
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

    // --- Observations the controller registered (undone when it goes) -----------
    std::vector<uint64_t> runningApplicationsObservations;
    std::vector<std::pair<platform::Ref<platform::ui::Button>, uint64_t>> checkboxObservations;

    // --- System observers: what the system last told the controller -------------
    SystemObservations systemObservations;  // notification registrations and delayed runs
    int64_t triggerCurrentDisplayCount = 0;   // number of screens (trigger input)
    std::optional<std::string> triggerCurrentSSID;                 // Wi-Fi network name (trigger input)
    std::vector<InterfaceAddressEntry> triggerCurrentIPAddresses;  // addresses of the up interfaces
    std::vector<std::string> triggerCurrentDNSAddresses;           // configured name servers

    // --- Session control ---------------------------------------------------------
    // The running countdown's or clock check's next tick (common modes); a
    // clock check carries the end date as its user info.
    platform::Ref<platform::Timer> sessionTimer;
    // The timed session's start on its clock (monotonic for a countdown, the
    // wall clock for an until-clock session): its ticks land on its whole seconds.
    double sessionTickOrigin = 0.0;
    bool countingDown = false;         // a countdown runs
    int64_t countdownLength = 0;       // its seconds at the start

    // --- Session features: per-session values, flags and timers ----------------
    bool ct_AllowDispSleep = false;                      // the owning trigger's options
    bool ct_AllowScrnSvr = false;
    uint64_t ct_ScreenSaverDelay = 0;  // ScreenSaverDelayStep of the owning trigger; all bits set: none
    bool trggr_Override_DispSleep = false;  // a Trigger session's display sleep changed by hand
    bool trggr_Override_ScrnSvr = false;
    std::optional<std::string> currentActiveTrigger;  // the trigger owning the running session
    float currentCPU = 0.0f;  // processor load in percent of the last sample
    bool thisMacIsLaptop = false;
    bool batteryInstalled = false;

    // --- Triggers: the engine's switch and its list --------------------------------
    platform::Ref<platform::Timer> triggerTimer;  // valid exactly while Triggers are on; fire() runs a pass
    std::shared_ptr<TriggerWakeups> triggerWakeups;  // when the engine passes besides its inputs' notices
    platform::Ref<platform::Timer> reenableTriggersTimer;  // runs while a timed disable waits to end
    platform::Date reenableTriggersDate;  // when the pending re-enable switches Triggers on

    // --- The interface: the layout's parts and what it keeps between its passes,
    // the Dock-icon rule due after a window resigned key.
    std::unique_ptr<InterfaceLayoutParts> layoutParts_;  // before the context that holds it
    std::unique_ptr<layout::Context> layout_;
    uint64_t pendingDockIconCheck = 0;

    // --- Launch and shut-down ---------------------------------------------------
    bool launchedForMigration = false;  // the previous version's preferences were found: nothing else ran
    platform::Ref<KorvPrefsConverter> prefsConverter;  // owns the rest of a launch that found them
    uint64_t powerSourceObservation = 0;  // the power-source callback, installed only with a battery
    double currentBatteryCharge = 0;      // power inputs of the triggers
    int64_t powerAdapterIsConnected = 0;  // PowerSourceKind

    // --- Preferences: saving ----------------------------------------------------
    bool allowPrefsSave = false;  // NO until the launch allows it; a reset blocks it for the run
    bool preferencesWriting = false;  // the store is being written to its file
    platform::Ref<platform::ui::Alert> resetPrefsAlert;  // the reset question while it is up
};
