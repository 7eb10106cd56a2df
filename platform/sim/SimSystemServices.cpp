/*
 * Fills each system-service field of a platform with a fresh simulated service and hands back raw
 * typed pointers to them, so tests can drive services the platform owns. Most are
 * default-constructed through install. Reachability and USB take the platform's notification
 * centre and run loop, and the mount watch is installed but kept out of the typed set.
 */
#include "platform/sim/SimSystemServices.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/sim/SimAudioDevices.h"
#include "platform/sim/SimAudioOutput.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimDownloadFiles.h"
#include "platform/sim/SimDriveFolders.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimLidMessages.h"
#include "platform/sim/SimLidState.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimMountWatch.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimNetworkReachability.h"
#include "platform/sim/SimOutputVolume.h"
#include "platform/sim/SimPowerAssertions.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimProcessorLoad.h"
#include "platform/sim/SimScreenSaver.h"
#include "platform/sim/SimUsbDevices.h"
#include "platform/sim/SimWifiNetwork.h"

namespace platform::sim {

namespace {

// A Sim pointer must convert to an Interface pointer for the move into field to compile.
template <typename Sim, typename Interface>
Sim* install(std::unique_ptr<Interface>& field) {
    auto service = std::make_unique<Sim>();
    // Taken before the move, since afterwards field holds the object only as its interface. The
    // pointer stays valid while field keeps it, and any service field held before is destroyed
    // here.
    Sim* typed = service.get();
    field = std::move(service);
    return typed;
}

}  // namespace

SimSystemServices installSimulatedSystemServices(Platform& platform) {
    SimSystemServices services;
    // Default construction gives the header's default process number 4242 and no log.
    services.powerAssertions = install<SimPowerAssertions>(platform.powerAssertions);
    services.closedDisplaySwitch = install<SimClosedDisplaySwitch>(platform.closedDisplaySwitch);
    services.powerSources = install<SimPowerSources>(platform.powerSources);
    services.displays = install<SimDisplays>(platform.displays);
    services.loginSession = install<SimLoginSession>(platform.loginSession);
    services.inputActivity = install<SimInputActivity>(platform.inputActivity);
    services.interfaceAddresses = install<SimInterfaceAddresses>(platform.interfaceAddresses);
    services.wifiNetwork = install<SimWifiNetwork>(platform.wifiNetwork);
    services.networkConfiguration = install<SimNetworkConfiguration>(platform.networkConfiguration);
    // A null localCenter leaves the reachability unable to start its notifier, so network changes
    // are never posted.
    auto reachability = std::make_unique<SimNetworkReachability>(platform.localCenter.get());
    services.networkReachability = reachability.get();
    platform.networkReachability = std::move(reachability);
    services.processorLoad = install<SimProcessorLoad>(platform.processorLoad);
    services.audioOutput = install<SimAudioOutput>(platform.audioOutput);
    services.machineModel = install<SimMachineModel>(platform.machineModel);
    services.lidMessages = install<SimLidMessages>(platform.lidMessages);
    services.outputVolume = install<SimOutputVolume>(platform.outputVolume);
    services.bluetoothDevices = install<SimBluetoothDevices>(platform.bluetoothDevices);
    services.lid = install<SimLidState>(platform.lid);
    services.screenSaver = install<SimScreenSaver>(platform.screenSaver);
    // With no run loop, USB changes after start are never delivered.
    auto usb = std::make_unique<SimUsbDevices>(platform.runLoop.get());
    services.usbDevices = usb.get();
    platform.usbDevices = std::move(usb);
    services.audioDevices = install<SimAudioDevices>(platform.audioDevices);
    services.pointer = install<SimPointer>(platform.pointer);
    services.downloadFiles = install<SimDownloadFiles>(platform.downloadFiles);
    services.driveFolders = install<SimDriveFolders>(platform.driveFolders);
    services.loginItems = install<SimLoginItems>(platform.loginItems);
    // Reached only through platform.mountWatch, since SimSystemServices has no field for it.
    platform.mountWatch = std::make_unique<SimMountWatch>();
    // The struct holds only pointers, so every copy refers to the same platform-owned services.
    return services;
}

}  // namespace platform::sim
