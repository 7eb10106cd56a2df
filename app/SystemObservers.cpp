// The system notices the controller follows, registered once at launch and
// kept for the whole run: the application's own centre (network, windows, screens),
// the distributed centre shared by the user's programs (screen saver, screen
// lock, appearance), the session record and the running applications, then the
// workspace centre (applications, sleep, wake, power-off, user switching).

#include "app/ControllerParts.h"
#include "features/running_apps/RunningApps.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/NotificationCenter.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/SystemBlockNote.h"
#include "platform/system/LoginSession.h"
#include "platform/system/NetworkReachability.h"
#include "platform/system/SystemBlockGrant.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"

namespace {

// Posted by the system on the distributed centre.
constexpr std::string_view kScreensaverDidStart = "com.apple.screensaver.didstart";
constexpr std::string_view kScreensaverDidStop = "com.apple.screensaver.didstop";
// The lock and unlock names come from the platform's system layer rather than literals, so these
// registrations use the names that layer defines.
constexpr std::string_view kScreenIsLocked = platform::system::kScreenIsLockedNotification;
constexpr std::string_view kScreenIsUnlocked = platform::system::kScreenIsUnlockedNotification;

}  // namespace

// Every handler goes through systemObservations, which removes them all when it is destroyed; the
// handlers capture this, so they stay valid only as long as that removal happens no later than
// this object's end.
void SystemNotices::setUpObservers() {
    DebugScope scope(*app_.debugConsole_, "setUpObservers");
    // A second call finds registrations already held and returns, so no handler is ever registered
    // twice; the count covers only this object's registrations.
    if (systemObservations.registrationCount() > 0) {
        return;
    }
    using platform::Notification;
    using platform::ui::Workspace;
    // All three centres are dereferenced without a check, so the platform must supply each one
    // before this runs.
    auto& local = *app_.platform().localCenter;
    auto& distributed = *app_.platform().distributedCenter;
    auto& workspace = *app_.platform().workspaceCenter;
    auto& observations = systemObservations;

    observations.observe(local, platform::system::kReachabilityChangedNotification,
                         [this](const Notification& n) { networkChanged(n); });
    // The block-grant handler ignores the notification's contents and passes the status part to
    // showSystemBlockGrant.
    observations.observe(local, platform::system::kSystemBlockGrantChangedNotification,
                         [this](const Notification&) { showSystemBlockGrant(app_.status()); });
    observations.observe(local, platform::ui::Window::didResignKeyNotification,
                         [this](const Notification& n) { app_.windows().windowWillClose(n); });
    // A change of screens hands the notification itself to displayConfigChanged.
    observations.observe(local, platform::ui::Screens::didChangeNotification,
                         [this](const Notification& n) { displayConfigChanged(n); });
    observations.observe(local, platform::ui::Window::didBecomeKeyNotification,
                         [this](const Notification& n) { app_.windows().windowDidBecomeKey(n); });
    // Sheet and popover notices come in begin/end pairs, and the windows part receives both halves
    // of each pair.
    observations.observe(local, platform::ui::Window::willBeginSheetNotification,
                         [this](const Notification& n) { app_.windows().windowWillBeginSheet(n); });
    observations.observe(local, platform::ui::Window::didEndSheetNotification,
                         [this](const Notification& n) { app_.windows().windowDidEndSheet(n); });
    observations.observe(local, platform::ui::Popover::willShowNotification,
                         [this](const Notification& n) { app_.windows().popoverWillShow(n); });
    observations.observe(local, platform::ui::Popover::didShowNotification,
                         [this](const Notification& n) { app_.windows().popoverDidShow(n); });
    observations.observe(local, platform::ui::Popover::didCloseNotification,
                         [this](const Notification& n) { app_.windows().popoverDidClose(n); });

    observations.observe(distributed, platform::ui::Application::interfaceThemeChangedNotification,
                         [this](const Notification& n) { themeChanged(n); });
    // Screen saver start and stop, and lock and unlock, each get their own handler, so every
    // handler knows which way the state went without reading the notification.
    observations.observe(distributed, kScreensaverDidStart, [this](const Notification& n) { screensaverStarted(n); });
    observations.observe(distributed, kScreensaverDidStop, [this](const Notification& n) { screensaverStopped(n); });
    observations.observe(distributed, kScreenIsLocked, [this](const Notification& n) { screenLocked(n); });
    observations.observe(distributed, kScreenIsUnlocked, [this](const Notification& n) { screenUnlocked(n); });

    // The launch may have made these observations already.
    if (app_.sessions().runningApplicationsObservations.empty()) {
        // A non-empty list is taken as proof that the session and running-application handlers
        // exist, so their callbacks are not doubled; this runs between the distributed and
        // workspace registrations.
        app_.sessions().observeSessionAndRunningApplications();
    }

    // Mount and unmount share one handler that takes no argument and rebuilds the volume list from
    // scratch, so it does not matter which of the two fired.
    for (const auto name : {Workspace::didMountNotification, Workspace::didUnmountNotification}) {
        observations.observe(workspace, name, [this](const Notification&) { volumesChanged(); });
    }
    // Each loop registers one observation per name, so launch and terminate make two registrations
    // that both lead to appQuitOrLaunched.
    for (const auto name : {Workspace::didLaunchApplicationNotification, Workspace::didTerminateApplicationNotification}) {
        observations.observe(workspace, name,
                             [this](const Notification&) { app_.runningApps().appQuitOrLaunched(); });
    }
    // Activation and deactivation likewise both lead to appSwitchedFocus.
    for (const auto name :
         {Workspace::didActivateApplicationNotification, Workspace::didDeactivateApplicationNotification}) {
        observations.observe(workspace, name,
                             [this](const Notification&) { app_.runningApps().appSwitchedFocus(); });
    }
    // Sleep, wake and power-off handlers receive the notification itself.
    observations.observe(workspace, Workspace::willSleepNotification,
                         [this](const Notification& n) { receiveSleepNotif(n); });
    observations.observe(workspace, Workspace::didWakeNotification,
                         [this](const Notification& n) { receiveWakeNotif(n); });
    observations.observe(workspace, Workspace::willPowerOffNotification,
                         [this](const Notification& n) { receivePowerOffNotif(n); });
    // Leaving the session may end the running session; coming back queues a trigger restart after
    // a delay. Neither handler reads the notification.
    observations.observe(workspace, Workspace::sessionDidResignActiveNotification,
                         [this](const Notification&) { switchedAccountsOut(); });
    observations.observe(workspace, Workspace::sessionDidBecomeActiveNotification,
                         [this](const Notification&) { switchedAccountsIn(); });
}
