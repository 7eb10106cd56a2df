/*
 * Follows the system's audio devices for the audio-output criterion. startMonitoringOutputs
 * installs listeners for default-output changes, device-list changes and the built-in output's
 * data source, then takes first readings. Default-output changes are posted to the main loop and
 * handed to the forwarding callback there. Data-source readings pass through forwardDataSource
 * straight to the headphones callback on the thread that read them. builtIn_ records which device
 * holds the data-source listener, and locateBuiltInOutputDevice moves that listener when the
 * device list changes.
 */
#include "triggers/devices/KorvAudio.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

using platform::system::AudioDataSource;
using platform::system::AudioDevice;
using platform::system::AudioDeviceId;
using platform::system::kNoAudioDevice;

KorvAudio::KorvAudio(platform::system::AudioDevices& devices, platform::RunLoop& mainLoop, platform::Log& log,
                     Forwarding forwarding)
    : devices_(devices),
      mainLoop_(mainLoop),
      log_(log),
      forwarding_(std::move(forwarding)),
      self_(std::make_shared<KorvAudio*>(this)) {}

KorvAudio::~KorvAudio() {
    // Listeners exist only after startMonitoringOutputs, so stopListening runs only then.
    if (listening_) {
        devices_.stopListening();
    }
}

void KorvAudio::startMonitoringOutputs() {
    // A second call would install duplicate listeners, so it returns at once.
    if (listening_) {
        return;
    }
    listening_ = true;

    // The new default device is read on the main thread, never here.
    std::weak_ptr<KorvAudio*> weak = self_;
    // The listener captures only the loop and a weak pointer, and does no reading on the
    // notification thread; the name is read when the posted closure runs on the main loop.
    devices_.listenForDefaultOutputChanges([weak, &loop = mainLoop_] {
        loop.post([weak] {
            if (const auto self = weak.lock(); self && (*self)->forwarding_.updateCurrentOutputDevice) {
                (*self)->forwarding_.updateCurrentOutputDevice();
            }
        });
    });
    // The first reading happens synchronously on the calling thread.
    updateCurrentOutputDevice();

    // The local id feeds the initial data-source read below. Later device-list changes pass
    // builtIn_ as previous, so the listener moves from whichever device currently holds it.
    const AudioDeviceId builtIn = locateBuiltInOutputDevice(kNoAudioDevice);
    if (const auto status = devices_.listenForDeviceListChanges([this] { locateBuiltInOutputDevice(builtIn_); });
        status != 0) {
        log_.write(platform::format("AudioObjectAddPropertyListener (kAudioHardwarePropertyDevices) failed: %i",
                                   {static_cast<int64_t>(status)}));
    }

    // builtIn is kNoAudioDevice when no device was found or its listener failed; the read is still
    // tried and a failure is only logged.
    const auto source = devices_.dataSource(builtIn);
    if (!source) {
        log_.write(platform::format("Cannot get type for device with ID %d: %d",
                                    {static_cast<int64_t>(builtIn), static_cast<int64_t>(source.status)}));
        return;
    }
    forwardDataSource(*source.value);
}

void KorvAudio::updateCurrentOutputDevice() {
    std::string name;
    // A failure at either step leaves name empty, so currentOutputDevice_ is cleared rather than
    // keeping the old name.
    if (const auto device = devices_.defaultOutputDevice(); !device) {
        log_.write("kAudioHardwareNoError1");
    } else if (auto deviceName = devices_.deviceName(*device.value); !deviceName) {
        log_.write("kAudioHardwareNoError2");
    } else {
        name = std::move(*deviceName.value);
    }
    currentOutputDevice_ = std::move(name);
}

std::optional<std::vector<AudioOutputDeviceEntry>> KorvAudio::getAvailableOutputDevices() const {
    const auto devices = devices_.devices();
    if (!devices) {
        log_.write(platform::format("AudioObjectGetPropertyData (kAudioHardwarePropertyDevices) failed: %i",
                                   {static_cast<int64_t>(devices.status)}));
        return std::nullopt;
    }
    std::vector<AudioOutputDeviceEntry> entries;
    for (const AudioDevice& device : *devices.value) {
        // A device without a UID or name is logged and skipped; the list is still returned.
        if (!device.uid) {
            log_.write("AudioObjectGetPropertyData (kAudioDevicePropertyDeviceUID) failed: 0");
            continue;
        }
        if (!device.name) {
            log_.write("AudioObjectGetPropertyData (kAudioDevicePropertyDeviceNameCFString) failed: 0");
            continue;
        }
        // Input-only devices carry their direction in their identifier.
        if (device.uid->find("input") != std::string::npos || device.uid->find("Input") != std::string::npos) {
            continue;
        }
        entries.push_back({*device.uid, *device.name});
    }
    return entries;
}

AudioDeviceId KorvAudio::locateBuiltInOutputDevice(AudioDeviceId previous) {
    const auto devices = devices_.devices();
    if (!devices) {
        log_.write(platform::format("AudioObjectGetPropertyData (kAudioHardwarePropertyDevices) failed: %i",
                                   {static_cast<int64_t>(devices.status)}));
        return kNoAudioDevice;
    }
    const auto found = std::find_if(devices.value->begin(), devices.value->end(),
                                    [](const AudioDevice& d) { return d.builtIn && d.hasOutputStreams; });
    if (found == devices.value->end()) {
        log_.write("Couldn't find the built-in audio device.");
        return kNoAudioDevice;
    }
    // The old listener is removed only when a real previous device differs from the one found.
    if (found->id != previous && previous != kNoAudioDevice) {
        devices_.stopListeningForDataSourceChanges(previous);
    }
    // On failure builtIn_ keeps its old value and the caller gets kNoAudioDevice.
    if (!listenForDataSourceChanges(found->id)) {
        return kNoAudioDevice;
    }
    builtIn_ = found->id;
    return found->id;
}

bool KorvAudio::listenForDataSourceChanges(AudioDeviceId device) {
    if (!devices_.hasDataSource(device)) {
        log_.write("Error: No datasources found for the built-in audio device.");
        return false;
    }
    return devices_.listenForDataSourceChanges(device, [this](AudioDeviceId changed) { readBuiltInDataSource(changed); }) ==
           0;
}

void KorvAudio::readBuiltInDataSource(AudioDeviceId device) {
    const auto source = devices_.dataSource(device);
    if (!source) {
        log_.write(platform::format("Error getting the datasource of the built-in audio device. (%i)",
                                   {static_cast<int64_t>(source.status)}));
        return;
    }
    forwardDataSource(*source.value);
}

void KorvAudio::forwardDataSource(AudioDataSource source) {
    // Other leaves the stored state untouched; Headphones forwards true and any other source
    // false.
    if (source == AudioDataSource::Other || !forwarding_.updateHeadphonesConnected) {
        return;
    }
    forwarding_.updateHeadphonesConnected(source == AudioDataSource::Headphones);
}
