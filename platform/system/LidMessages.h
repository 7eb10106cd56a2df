#pragma once

#include <cstdint>
#include <functional>

namespace platform::system {

// The power-management message that reports a change of the lid; bit 0 of its
// argument is 1 when the lid is closed.
inline constexpr std::uint32_t kClamshellStateChangeMessage = 0xE0034100u;

// The power-management system's messages about the machine's root power
// domain (lid changes, sleep and wake), delivered on a listener thread of the
// service's own, never on the main thread.
class LidMessages {
public:
    using Handler = std::function<void(std::uint32_t messageType, std::uint64_t argument)>;

    virtual ~LidMessages() = default;

    // Subscribes the handler for the rest of the run; false when the
    // subscription cannot be made (then no message ever arrives).
    virtual bool subscribe(Handler handler) = 0;
};

}  // namespace platform::system
