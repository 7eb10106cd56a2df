#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SystemObservations.h"
#include "platform/foundation/NotificationCenter.h"

class ControllerParts;

// The system notices the controller follows (sleep and wake, screens, network,
// volumes, screen lock, user switching) and what they last told it. Main thread only.
class SystemNotices {
public:
    explicit SystemNotices(ControllerParts& app) : app_(app) {}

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

    // --- System observers: what the system last told the controller -------------
    SystemObservations systemObservations;  // notification registrations and delayed runs
    int64_t triggerCurrentDisplayCount = 0;   // number of screens (trigger input)
    std::optional<std::string> triggerCurrentSSID;                 // Wi-Fi network name (trigger input)
    std::vector<InterfaceAddressEntry> triggerCurrentIPAddresses;  // addresses of the up interfaces
    std::vector<std::string> triggerCurrentDNSAddresses;           // configured name servers

private:
    ControllerParts& app_;
};
