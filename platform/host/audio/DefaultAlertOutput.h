#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/system/AudioDevices.h"
#include "platform/system/AudioOutput.h"

namespace platform::host {

// Alert sounds play where the sound server plays by default: the alert-sound
// device is the default output's identifier (its sink name), read at each ask
// from the audio devices in the given place, so a default changed meanwhile
// is followed. Nothing while that place is empty.
class DefaultAlertOutput final : public system::AudioOutput {
public:
    explicit DefaultAlertOutput(const std::unique_ptr<system::AudioDevices>& devices) : devices_(devices) {}

    std::optional<std::string> systemOutputDeviceUID() const override;

private:
    const std::unique_ptr<system::AudioDevices>& devices_;
};

}  // namespace platform::host
