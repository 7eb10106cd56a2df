#pragma once

#include <optional>
#include <string>

namespace platform::system {

// The machine's sound output.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The unique identifier of the device the system plays alert sounds on;
    // nullopt when either lookup fails.
    virtual std::optional<std::string> systemOutputDeviceUID() const = 0;
};

}  // namespace platform::system
