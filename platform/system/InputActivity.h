#pragma once

#include <cstdint>
#include <optional>

namespace platform::system {

// How long the user has left keyboard and pointer alone.
class InputActivity {
public:
    virtual ~InputActivity() = default;

    // The input system's idle time in nanoseconds; nullopt when it cannot be read.
    virtual std::optional<std::int64_t> idleNanoseconds() const = 0;
    // Seconds since the last input event of any kind.
    virtual double secondsSinceLastInputEvent() const = 0;
};

}  // namespace platform::system
