#pragma once

#include <optional>

namespace platform::system {

// The volume and mute state of the default output device.
class OutputVolume {
public:
    virtual ~OutputVolume() = default;

    // nullopt when the state cannot be read.
    virtual std::optional<bool> isMuted() const = 0;
    // 0.0 to 1.0; nullopt when it cannot be read.
    virtual std::optional<float> volume() const = 0;
    // False when the device refused the change.
    virtual bool setMuted(bool muted) = 0;
    virtual bool setVolume(float volume) = 0;
};

}  // namespace platform::system
