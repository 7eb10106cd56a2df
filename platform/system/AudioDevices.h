#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::system {

// The sound server's own number for a device; 0 is never a device.
using AudioDeviceId = std::uint32_t;
inline constexpr AudioDeviceId kNoAudioDevice = 0;

// What a read answers: the value, or the service's non-zero error status.
template <typename T>
struct AudioReading {
    std::optional<T> value;
    std::int32_t status = 0;

    static AudioReading failure(std::int32_t status) { return AudioReading{std::nullopt, status}; }
    explicit operator bool() const { return value.has_value(); }
};

// One device of the sound server. A device whose identifier or name cannot
// be read has that field empty.
struct AudioDevice {
    AudioDeviceId id = kNoAudioDevice;
    std::optional<std::string> uid;
    std::optional<std::string> name;
    // Its transport is the machine's own (not USB, Bluetooth, HDMI ...).
    bool builtIn = false;
    bool hasOutputStreams = false;

    bool operator==(const AudioDevice&) const = default;
};

// Where a device with several outputs plays now.
enum class AudioDataSource { Headphones, InternalSpeakers, Other };

// The machine's audio devices, as the audio-output monitor reads them.
//
// The listeners are called on a notification thread of the service's own,
// never on the main thread, one call at a time. A listener may read the
// service from there.
class AudioDevices {
public:
    using Listener = std::function<void()>;
    using DeviceListener = std::function<void(AudioDeviceId device)>;

    virtual ~AudioDevices() = default;

    // The device sounds play on by default.
    virtual AudioReading<AudioDeviceId> defaultOutputDevice() const = 0;
    virtual AudioReading<std::string> deviceName(AudioDeviceId device) const = 0;
    // Every device, inputs included, in the server's order.
    virtual AudioReading<std::vector<AudioDevice>> devices() const = 0;
    // Whether the device has a switchable data source at all.
    virtual bool hasDataSource(AudioDeviceId device) const = 0;
    virtual AudioReading<AudioDataSource> dataSource(AudioDeviceId device) const = 0;

    // Each answers 0 when the listener is installed, else the error status.
    // Installing again replaces the listener.
    virtual std::int32_t listenForDefaultOutputChanges(Listener listener) = 0;
    virtual std::int32_t listenForDeviceListChanges(Listener listener) = 0;
    // The device's data source changed; the listener receives the device.
    virtual std::int32_t listenForDataSourceChanges(AudioDeviceId device, DeviceListener listener) = 0;
    virtual void stopListeningForDataSourceChanges(AudioDeviceId device) = 0;
    // Removes every listener; once it returns no listener runs any more.
    virtual void stopListening() = 0;
};

}  // namespace platform::system
