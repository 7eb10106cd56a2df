#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AudioDevices.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

// One output device as the audio-output editor lists it.
struct AudioOutputDeviceEntry {
    std::string deviceUID;
    std::string deviceName;

    bool operator==(const AudioOutputDeviceEntry&) const = default;
};

// Follows the machine's audio outputs for the audio-output criterion: the
// default output device's name and whether headphones are plugged into the
// built-in output. Changes are handed on to the controller: a new default
// output on the main thread, the headphones state on the audio notification
// thread (where the flag is written; it is the one value shared with the
// main thread).
class KorvAudio {
public:
    struct Forwarding {
        // Run on the main thread after the default output device changed.
        std::function<void()> updateCurrentOutputDevice;
        // Run on whichever thread read the built-in output's data source.
        std::function<void(bool connected)> updateHeadphonesConnected;
    };

    KorvAudio(platform::system::AudioDevices& devices, platform::RunLoop& mainLoop, platform::Log& log,
              Forwarding forwarding);
    KorvAudio(const KorvAudio&) = delete;
    KorvAudio& operator=(const KorvAudio&) = delete;
    // Removes the listeners; none runs once this returns.
    ~KorvAudio();

    // Installs the listeners and takes the first readings; once per object.
    void startMonitoringOutputs();
    // Reads the default output device's name (main thread).
    void updateCurrentOutputDevice();
    // The output devices in the system's order, inputs left out; nullopt when
    // the device list cannot be read.
    std::optional<std::vector<AudioOutputDeviceEntry>> getAvailableOutputDevices() const;

    bool isListening() const { return listening_; }
    const std::string& currentOutputDevice() const { return currentOutputDevice_; }
    bool headphonesConnected() const { return headphonesConnected_.load(); }
    void setHeadphonesConnected(bool connected) { headphonesConnected_.store(connected); }

private:
    // The first built-in device with output streams; the data-source listener
    // moves to it from `previous`. kNoAudioDevice when none is found.
    platform::system::AudioDeviceId locateBuiltInOutputDevice(platform::system::AudioDeviceId previous);
    bool listenForDataSourceChanges(platform::system::AudioDeviceId device);
    void readBuiltInDataSource(platform::system::AudioDeviceId device);
    void forwardDataSource(platform::system::AudioDataSource source);

    platform::system::AudioDevices& devices_;
    platform::RunLoop& mainLoop_;
    platform::Log& log_;
    Forwarding forwarding_;
    bool listening_ = false;
    std::string currentOutputDevice_;
    std::atomic<bool> headphonesConnected_{false};
    // The device the data-source listener is on; touched on the notification
    // thread after start.
    platform::system::AudioDeviceId builtIn_ = platform::system::kNoAudioDevice;
    // Lets a hand-over still queued on the main loop see that the monitor is gone.
    std::shared_ptr<KorvAudio*> self_;
};
