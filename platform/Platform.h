#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/system/AudioDevices.h"
#include "platform/system/AudioOutput.h"
#include "platform/system/BluetoothDevices.h"
#include "platform/system/LoginItems.h"
#include "platform/system/ClosedDisplaySwitch.h"
#include "platform/system/DownloadFiles.h"
#include "platform/system/DriveFolders.h"
#include "platform/system/Displays.h"
#include "platform/system/InputActivity.h"
#include "platform/system/InterfaceAddresses.h"
#include "platform/system/LidMessages.h"
#include "platform/system/LidState.h"
#include "platform/system/LoginSession.h"
#include "platform/system/MachineModel.h"
#include "platform/system/MountWatch.h"
#include "platform/system/NetworkConfiguration.h"
#include "platform/system/NetworkReachability.h"
#include "platform/system/OutputVolume.h"
#include "platform/system/Pointer.h"
#include "platform/system/PowerAssertions.h"
#include "platform/system/PowerSources.h"
#include "platform/system/ProcessorLoad.h"
#include "platform/system/ScreenSaver.h"
#include "platform/system/UsbDevices.h"
#include "platform/system/ScriptingBridge.h"
#include "platform/system/WifiNetwork.h"
#include "platform/ui/Application.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Screens.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UserNotificationCenter.h"
#include "platform/ui/Workspace.h"

namespace platform {

class Clock;
class Log;
class RunLoop;
class NotificationCenter;
class UserDefaults;
class Calendar;
class ProcessRunner;
class StringsTable;
class BackgroundWork;

// The bundle of services the application receives at construction. main()
// builds the host form, tests the simulated one; the application never
// knows which it has.
struct Platform {
    Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform();

    // Makes the foundation services from the given clock, log and process
    // runner: the run loop, the three notification centres, the user defaults
    // in preferencesFolder, the calendar and the strings table of
    // resourcesFolder. The folders must be set first. The user defaults open
    // their file through openPreferences (the system's open() when empty).
    void installFoundation(std::unique_ptr<Clock> clock, std::unique_ptr<Log> log,
                           std::unique_ptr<ProcessRunner> processes, std::string_view timeZone,
                           files::FileOpener openPreferences = {});

    // foundation services
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Log> log;
    std::unique_ptr<RunLoop> runLoop;
    std::unique_ptr<NotificationCenter> localCenter;
    std::unique_ptr<NotificationCenter> distributedCenter;
    std::unique_ptr<NotificationCenter> workspaceCenter;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Calendar> calendar;
    std::unique_ptr<ProcessRunner> processes;
    std::unique_ptr<StringsTable> strings;
    // serial queues and folder watches (set by the host or simulated form)
    std::unique_ptr<BackgroundWork> backgroundWork;
    std::filesystem::path applicationSupportFolder;
    std::filesystem::path preferencesFolder;
    std::filesystem::path resourcesFolder;
    // Where the system mounts the user's volumes (removable media); each entry
    // is one mounted volume.
    std::filesystem::path volumesFolder;

    // system services
    std::unique_ptr<system::PowerAssertions> powerAssertions;
    std::unique_ptr<system::ClosedDisplaySwitch> closedDisplaySwitch;
    std::unique_ptr<system::PowerSources> powerSources;
    std::unique_ptr<system::Displays> displays;
    std::unique_ptr<system::LoginSession> loginSession;
    std::unique_ptr<system::InputActivity> inputActivity;
    std::unique_ptr<system::InterfaceAddresses> interfaceAddresses;
    std::unique_ptr<system::WifiNetwork> wifiNetwork;
    std::unique_ptr<system::NetworkConfiguration> networkConfiguration;
    std::unique_ptr<system::NetworkReachability> networkReachability;
    std::unique_ptr<system::ProcessorLoad> processorLoad;
    std::unique_ptr<system::AudioOutput> audioOutput;
    std::unique_ptr<system::MachineModel> machineModel;
    // the lid listener, the output volume of the warning tone, paired Bluetooth devices
    std::unique_ptr<system::LidMessages> lidMessages;
    std::unique_ptr<system::OutputVolume> outputVolume;
    std::unique_ptr<system::BluetoothDevices> bluetoothDevices;
    std::unique_ptr<system::LidState> lid;
    std::unique_ptr<system::ScreenSaver> screenSaver;
    // the devices the trigger criteria watch: USB attach and removal, the audio outputs
    std::unique_ptr<system::UsbDevices> usbDevices;
    std::unique_ptr<system::AudioDevices> audioDevices;
    // the cursor mover's pointer, the watched downloads, the kept-awake drives
    std::unique_ptr<system::Pointer> pointer;
    std::unique_ptr<system::DownloadFiles> downloadFiles;
    std::unique_ptr<system::DriveFolders> driveFolders;
    // Commands of other programs reach the application here (main thread).
    std::unique_ptr<system::ScriptingBridge> scripting = std::make_unique<system::ScriptingBridge>();
    std::unique_ptr<system::LoginItems> loginItems;

    // interface services (made by ui::installInterfaceServices once the
    // foundation services above exist; declared last so they go first)
    std::unique_ptr<ui::Screens> screens;
    std::unique_ptr<ui::Workspace> workspace;
    std::unique_ptr<ui::Application> application;
    std::unique_ptr<ui::UserNotificationCenter> userNotifications;
    std::unique_ptr<ui::SoundPlayer> sounds;
    std::unique_ptr<ui::HotkeyBinder> hotkeys;
    std::unique_ptr<ui::TextMeasurer> textMeasurer;

    // Volume mounts reported by the workspace above (host only; it goes
    // before the workspace it posts through).
    std::unique_ptr<system::MountWatch> mountWatch;
};

}  // namespace platform
