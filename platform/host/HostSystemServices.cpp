/*
 * Fills each system-service slot of a Platform with a host implementation where its source
 * answers, and otherwise with a neutral object, logging each fallback once under its own key. The
 * choices hinge on whether bus is non-null and which services answer on it, on root (only "/"
 * tries RandR), and on the platform's run loop, notification centers and folders, so those must be
 * set before installHostSystemServices() runs. Some services share state: the X screen saver
 * extension serves both power assertions and input activity, one OwnPointerMoves object joins
 * input activity and the pointer, one NetworkManager state object feeds Wi-Fi and the network
 * configuration, and the reachability object hears the configuration's late resolver answers.
 * Order matters where a later service reads an earlier one, as the pointer's scale reads the
 * displays and the alert output reads the audio devices.
 */
#include "platform/host/HostSystemServices.h"

#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/HostInterfaceAddresses.h"
#include "platform/host/HostMachineModel.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/HostNetworkReachability.h"
#include "platform/host/HostPowerSources.h"
#include "platform/host/HostProcessorLoad.h"
#include "platform/host/audio/DefaultAlertOutput.h"
#include "platform/host/audio/PulseAudioDevices.h"
#include "platform/host/bluetooth/BluezDevices.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/files/HostDownloadFiles.h"
#include "platform/host/files/HostDriveFolders.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/host/displays/RandrMonitors.h"
#include "platform/host/idle/HostInputActivity.h"
#include "platform/host/lid/LidStateMessages.h"
#include "platform/host/lid/PolledLid.h"
#include "platform/host/pointer/HostPointer.h"
#include "platform/ui/Screens.h"
#include "platform/host/lid/UPowerLid.h"
#include "platform/host/logind/LidSwitchInhibitor.h"
#include "platform/host/logind/LogindSession.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/network/NetworkManagerConfiguration.h"
#include "platform/host/network/NetworkManagerWifi.h"
#include "platform/host/power/DesktopInhibitors.h"
#include "platform/host/power/HostPowerAssertions.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"
#include "platform/host/usb/UdevUsbDevices.h"
#include "platform/host/x11/XScreenSaverExtension.h"
#include "platform/host/neutral/NeutralDesktop.h"
#include "platform/host/neutral/NeutralDevices.h"
#include "platform/host/neutral/NeutralMachine.h"
#include "platform/host/neutral/NeutralNetwork.h"
#include "platform/host/neutral/NeutralPower.h"
#include "platform/system/InProcessPowerAssertions.h"

namespace platform::host {

namespace {

// The desktop's own inhibitors, where one answers on the session bus.
std::unique_ptr<HostPowerAssertions> makeHostPowerAssertions(dbus::BusConnections& bus,
                                                             const std::shared_ptr<XScreenSaverExtension>& x11,
                                                             NotificationCenter* notices) {
    Log& log = bus.log();
    // find() yields both a display inhibitor and a suspend one; only the display side gets
    // fallbacks here, and the suspend side is passed on as found.
    auto found = DesktopInhibitors::find(bus);
    HostPowerAssertions::DisplayKeeper display;
    display.inhibitor = std::move(found.display);
    // Priority: a desktop inhibitor, else the X screen saver extension's suspend call, else
    // nothing, which is logged once.
    if (display.inhibitor) {
        log.write("The display is kept on through " + display.inhibitor->label);
    } else if (x11) {
        // The lambda shares ownership of x11, so the extension lives as long as the keeper holds
        // the lambda.
        display.suspendXScreenSaver = [x11](bool suspended) { return x11->suspend(suspended); };
        log.write("The display is kept on through the X screen saver extension");
    } else {
        log.writeOnce("system.displayAssertion",
                      "This desktop offers no way to keep the display on: the display may still sleep during a session");
    }
    // notices is null when the platform has no local center.
    return std::make_unique<HostPowerAssertions>(bus, log, std::move(found.suspend), std::move(display), notices);
}

}  // namespace

// The power daemon's lid, else the ACPI button's, else logind's: the ACPI
// button is read without a bus call, and logind is asked only
// where a lid switch exists, since it answers "open" where there is no lid.
std::unique_ptr<system::LidState> makeHostLid(Platform& platform, const std::filesystem::path& root,
                                              dbus::BusConnections* bus) {
    if (bus && dbus::hasOwner(*bus, dbus::BusKind::System, "org.freedesktop.UPower")) return UPowerLid::make(*bus);
    if (platform.runLoop) {
        if (auto lid = PolledLid::fromAcpi(*platform.runLoop, root)) return lid;
    }
    if (bus && PolledLid::hasLidSwitch(root) != false) return PolledLid::fromLogind(*bus);
    // A null result lets the caller put a neutral lid in place and skip lid messages.
    return nullptr;
}

void installHostSystemServices(Platform& platform, const std::filesystem::path& root, dbus::BusConnections* bus) {
    // fallBack writes through writeOnce, one message per key.
    Log& log = *platform.log;
    const auto fallBack = [&log](std::string_view key, std::string_view sentence) { log.writeOnce(key, sentence); };

    // Opened once and shared by power assertions and input activity; it is null where the
    // extension cannot be opened, which the branches below check.
    const std::shared_ptr<XScreenSaverExtension> x11 = XScreenSaverExtension::open();
    // Power assertions and the closed-display switch both depend on logind answering on the system
    // bus.
    if (bus && logind::available(*bus)) {
        platform.powerAssertions = makeHostPowerAssertions(*bus, x11, platform.localCenter.get());
        platform.closedDisplaySwitch = std::make_unique<LidSwitchInhibitor>(*bus, log);
    } else {
        // Without logind, assertions are held in this process and tagged with its process id.
        platform.powerAssertions = std::make_unique<system::InProcessPowerAssertions>(
            static_cast<std::int32_t>(::getpid()), "Korvane", &log);
        fallBack("system.powerAssertions",
                 "No login manager on the system bus: power assertions are held in-process only, the machine may sleep");
        platform.closedDisplaySwitch = std::make_unique<InertClosedDisplaySwitch>();
        fallBack("system.closedDisplay", "Closed-display mode cannot be switched on this machine, the switch is simulated");
    }

    // Polling needs a run loop; runLoop.get() may pass null, and then only direct checks notify.
    if (HostPowerSources::available(root)) {
        platform.powerSources = std::make_unique<HostPowerSources>(root, platform.runLoop.get());
    } else {
        platform.powerSources = std::make_unique<NoPowerSources>();
        fallBack("system.powerSources", "No power supply found on this machine, no power source is reported");
    }

    // RandR is tried only for the real root; another root reads connectors from files below it.
    if (auto monitors = root == "/" ? openRandrMonitors() : std::nullopt) {
        platform.displays = std::make_unique<ConnectorDisplays>(std::move(*monitors), ConnectorDisplays::ChangeEvents::X);
    } else if (ConnectorDisplays::available(root)) {
        platform.displays = std::make_unique<ConnectorDisplays>(root);
    } else {
        platform.displays = std::make_unique<NoDisplays>();
        fallBack("system.displays", "No display source on this machine, no display is reported");
    }
    // A login session needs the bus and both the distributed and the workspace centers; make() may
    // still return null, which leads to the neutral session.
    if (auto session = bus && platform.distributedCenter && platform.workspaceCenter
                           ? LogindSession::make(*bus, *platform.distributedCenter, *platform.workspaceCenter)
                           : nullptr) {
        platform.loginSession = std::move(session);
    } else {
        platform.loginSession = std::make_unique<NoLoginSession>();
        fallBack("system.loginSession", "No screen-lock source on this machine, the screen is reported unlocked");
    }
    // Lid messages are made only for a host lid, so NoLid never drives them.
    platform.lid = makeHostLid(platform, root, bus);
    if (platform.lid) {
        platform.lidMessages = std::make_unique<LidStateMessages>(*platform.lid);
    } else {
        platform.lid = std::make_unique<NoLid>();
        fallBack("system.lid", "No lid found on this machine, the lid is reported open");
    }
    // Made before both services so input activity and the pointer hold the same object.
    const auto ownPointerMoves = std::make_shared<OwnPointerMoves>();
    // A late session bus may bring sources of its own once it answers.
    if (auto sources = HostInputActivity::findSources(bus, x11);
        !sources.empty() || (bus && bus->connecting(dbus::BusKind::Session))) {
        // The service is kept with no sources while the session bus is still connecting.
        platform.inputActivity = std::make_unique<HostInputActivity>(std::move(sources), ownPointerMoves);
    } else {
        platform.inputActivity = std::make_unique<NoInputActivity>();
        fallBack("system.input", "No idle-time source on this machine, the idle time is reported unknown");
    }
    // The screen saver needs the distributed center as well as the bus.
    if (auto saver = bus && platform.distributedCenter ? DesktopScreenSaver::make(*bus, *platform.distributedCenter)
                                                       : nullptr) {
        platform.screenSaver = std::move(saver);
    } else {
        platform.screenSaver = std::make_unique<NoScreenSaver>();
        fallBack("system.screenSaver", "No screen saver answers on this desktop, it cannot be started");
    }
    // The screens exist by the time the cursor mover first moves the pointer.
    const auto* connectors = dynamic_cast<const ConnectorDisplays*>(platform.displays.get());
    // An empty preferences folder gives an empty permission path; the scale is the connector
    // displays' pixels per point, or 1 when the displays are not ConnectorDisplays.
    PointerRoutes pointerRoutes{
        bus, platform.preferencesFolder.empty() ? std::filesystem::path{} : platform.preferencesFolder / "pointer-permission",
        [connectors] { return connectors ? connectors->pixelsPerPoint() : 1; }};
    // The lambda captures platform by reference and reads platform.screens on each call, so it
    // answers {0, 0} until a main screen exists.
    platform.pointer = std::make_unique<HostPointer>(log, [&platform]() -> std::pair<int, int> {
        const auto screen = platform.screens ? platform.screens->mainScreen() : std::nullopt;
        if (!screen) return {0, 0};
        return {static_cast<int>(screen->frame.width), static_cast<int>(screen->frame.height)};
    }, ownPointerMoves, std::move(pointerRoutes));
    platform.downloadFiles = std::make_unique<HostDownloadFiles>();
    // Drive folders read the mount points from the process's mountinfo below root.
    platform.driveFolders = std::make_unique<HostDriveFolders>(platform.volumesFolder, root / "proc/self/mountinfo");
    // Null without a bus or a local center, or when make() finds no NetworkManager; both Wi-Fi and
    // the network configuration use this one object.
    const auto networkManager =
        bus && platform.localCenter ? NetworkManagerState::make(*bus, *platform.localCenter) : nullptr;
    if (networkManager) {
        platform.wifiNetwork = std::make_unique<NetworkManagerWifi>(networkManager);
    } else {
        platform.wifiNetwork = std::make_unique<NoWifiNetwork>();
        fallBack("system.wifi", "No Wi-Fi source on this machine, no Wi-Fi network is reported");
    }
    // Bluetooth devices stay unset when make() returns null, and no fallback is logged.
    if (auto bluetooth = bus ? BluezDevices::make(*bus) : nullptr) platform.bluetoothDevices = std::move(bluetooth);
    // Alert sounds go where the sound server plays by default.
    if (auto audio = PulseAudioDevices::make()) {
        platform.audioDevices = std::move(audio);
        // The alert output holds the same audio devices the platform exposes.
        platform.audioOutput = std::make_unique<DefaultAlertOutput>(platform.audioDevices);
    } else {
        platform.audioOutput = std::make_unique<NoAudioOutput>();
        fallBack("system.audioOutput", "No audio output source on this machine, no alert-sound device is reported");
    }
    // Without a run loop or udev the USB slot stays empty.
    if (platform.runLoop && UdevUsbDevices::available()) {
        platform.usbDevices = std::make_unique<UdevUsbDevices>(*platform.runLoop, log);
    }

    platform.interfaceAddresses = std::make_unique<HostInterfaceAddresses>();
    // The resolving service's late answers reach the network's observers as a change of the network.
    std::function<void()> serversHeard;
    if (platform.runLoop && platform.localCenter) {
        auto reachability =
            std::make_unique<HostNetworkReachability>(root, *platform.runLoop, *platform.localCenter, log);
        // The lambda holds a raw pointer that stays valid while platform.networkReachability keeps
        // the object.
        serversHeard = [watched = reachability.get()] { watched->announceChange(); };
        platform.networkReachability = std::move(reachability);
    } else {  // nothing could hand a change to the main thread: the network is not watched
        platform.networkReachability = std::make_unique<UnwatchedNetworkReachability>();
    }
    // Either configuration receives the same serversHeard, so the reachability observers hear
    // resolver changes in both cases.
    if (networkManager) {
        platform.networkConfiguration =
            std::make_unique<NetworkManagerConfiguration>(networkManager, root, bus, std::move(serversHeard));
    } else {
        platform.networkConfiguration = std::make_unique<HostNetworkConfiguration>(root, bus, std::move(serversHeard));
    }

    // The processor load and the machine model are each chosen by whether their files exist below
    // root.
    if (HostProcessorLoad::available(root)) {
        platform.processorLoad = std::make_unique<HostProcessorLoad>(root);
    } else {
        platform.processorLoad = std::make_unique<NoProcessorLoad>();
        fallBack("system.processorLoad", "No processor statistics on this machine, the processor load is reported unavailable");
    }

    if (HostMachineModel::available(root)) {
        platform.machineModel = std::make_unique<HostMachineModel>(root);
    } else {
        platform.machineModel = std::make_unique<NoMachineModel>();
        fallBack("system.machineModel", "No hardware description on this machine, it is not treated as a laptop");
    }
}

}  // namespace platform::host
