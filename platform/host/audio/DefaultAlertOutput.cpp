/*
 * Finds the default output's identifier by matching the default device number against the device
 * list at each ask; nothing when there are no devices, either reading fails, or nothing matches.
 */
#include "platform/host/audio/DefaultAlertOutput.h"

#include <algorithm>

namespace platform::host {

std::optional<std::string> DefaultAlertOutput::systemOutputDeviceUID() const {
    if (!devices_) return std::nullopt;
    const auto output = devices_->defaultOutputDevice();
    const auto all = devices_->devices();
    if (!output || !all) return std::nullopt;
    const auto found = std::find_if(all.value->begin(), all.value->end(),
                                    [&](const system::AudioDevice& device) { return device.id == *output.value; });
    return found != all.value->end() ? found->uid : std::nullopt;
}

}  // namespace platform::host
