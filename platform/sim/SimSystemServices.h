#pragma once

namespace platform {
struct Platform;
}

namespace platform::sim {

class SimPowerAssertions;
class SimClosedDisplaySwitch;
class SimPowerSources;
class SimDisplays;
class SimLoginSession;
class SimInputActivity;
class SimInterfaceAddresses;
class SimWifiNetwork;
class SimNetworkConfiguration;
class SimNetworkReachability;
class SimProcessorLoad;
class SimAudioOutput;
class SimMachineModel;
class SimLidMessages;
class SimOutputVolume;
class SimBluetoothDevices;
class SimLidState;
class SimScreenSaver;
class SimUsbDevices;
class SimAudioDevices;
class SimPointer;
class SimDownloadFiles;
class SimDriveFolders;
class SimLoginItems;

// The simulated system services installed in a platform, typed so tests can
// set their state and read their call records. The platform owns them.
struct SimSystemServices {
    SimPowerAssertions* powerAssertions = nullptr;
    SimClosedDisplaySwitch* closedDisplaySwitch = nullptr;
    SimPowerSources* powerSources = nullptr;
    SimDisplays* displays = nullptr;
    SimLoginSession* loginSession = nullptr;
    SimInputActivity* inputActivity = nullptr;
    SimInterfaceAddresses* interfaceAddresses = nullptr;
    SimWifiNetwork* wifiNetwork = nullptr;
    SimNetworkConfiguration* networkConfiguration = nullptr;
    SimNetworkReachability* networkReachability = nullptr;
    SimProcessorLoad* processorLoad = nullptr;
    SimAudioOutput* audioOutput = nullptr;
    SimMachineModel* machineModel = nullptr;
    SimLidMessages* lidMessages = nullptr;
    SimOutputVolume* outputVolume = nullptr;
    SimBluetoothDevices* bluetoothDevices = nullptr;
    SimLidState* lid = nullptr;
    SimScreenSaver* screenSaver = nullptr;
    SimUsbDevices* usbDevices = nullptr;
    SimAudioDevices* audioDevices = nullptr;
    SimPointer* pointer = nullptr;
    SimDownloadFiles* downloadFiles = nullptr;
    SimDriveFolders* driveFolders = nullptr;
    SimLoginItems* loginItems = nullptr;
};

// Puts a fresh simulated form of every system service into the platform
// (each starts with its neutral answers) and answers them typed.
SimSystemServices installSimulatedSystemServices(Platform& platform);

}  // namespace platform::sim
