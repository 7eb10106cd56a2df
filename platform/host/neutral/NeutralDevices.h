#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AudioDevices.h"
#include "platform/system/AudioOutput.h"
#include "platform/system/BluetoothDevices.h"
#include "platform/system/OutputVolume.h"
#include "platform/system/UsbDevices.h"

namespace platform::host {

// What the host answers for the devices a machine cannot list: no audio
// device, no alert-sound device, an unreadable volume, no Bluetooth facility,
// no USB notices. None of them holds a thread or ever calls a listener.

// The status of a read about a device that is not there.
inline constexpr std::int32_t kNoSuchAudioDevice = -1;

class NoAudioDevices final : public system::AudioDevices {
public:
    system::AudioReading<system::AudioDeviceId> defaultOutputDevice() const override {
        return system::AudioReading<system::AudioDeviceId>::failure(kNoSuchAudioDevice);
    }
    system::AudioReading<std::string> deviceName(system::AudioDeviceId) const override {
        return system::AudioReading<std::string>::failure(kNoSuchAudioDevice);
    }
    system::AudioReading<std::vector<system::AudioDevice>> devices() const override {
        return {std::vector<system::AudioDevice>{}, 0};
    }
    bool hasDataSource(system::AudioDeviceId) const override { return false; }
    system::AudioReading<system::AudioDataSource> dataSource(system::AudioDeviceId) const override {
        return system::AudioReading<system::AudioDataSource>::failure(kNoSuchAudioDevice);
    }
    // The list and the default never change, so their listeners are never called.
    std::int32_t listenForDefaultOutputChanges(Listener) override { return 0; }
    std::int32_t listenForDeviceListChanges(Listener) override { return 0; }
    std::int32_t listenForDataSourceChanges(system::AudioDeviceId, DeviceListener) override {
        return kNoSuchAudioDevice;
    }
    void stopListeningForDataSourceChanges(system::AudioDeviceId) override {}
    void stopListening() override {}
};

class NoAudioOutput final : public system::AudioOutput {
public:
    std::optional<std::string> systemOutputDeviceUID() const override { return std::nullopt; }
};

class NoOutputVolume final : public system::OutputVolume {
public:
    std::optional<bool> isMuted() const override { return std::nullopt; }
    std::optional<float> volume() const override { return std::nullopt; }
    bool setMuted(bool) override { return false; }
    bool setVolume(float) override { return false; }
};

class NoBluetoothDevices final : public system::BluetoothDevices {
public:
    std::optional<std::vector<system::PairedBluetoothDevice>> pairedDevices() const override { return std::nullopt; }
};

// No USB notices can be armed.
class NoUsbDevices final : public system::UsbDevices {
public:
    bool start(Handlers) override { return false; }
    void stop() override {}
    bool isMonitoring() const override { return false; }
};

}  // namespace platform::host
