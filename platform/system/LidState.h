#pragma once

#include <functional>
#include <optional>

namespace platform::system {

// The lid of a laptop.
class LidState {
public:
    virtual ~LidState() = default;

    // Whether the lid is closed now; nullopt when there is no lid or it cannot be read.
    virtual std::optional<bool> isClosed() = 0;

    // Each change of the lid reaches the observer on the main thread with
    // the new state (closed = true). An empty observer stops the watch.
    using Observer = std::function<void(bool closed)>;
    virtual void setObserver(Observer observer) = 0;
};

}  // namespace platform::system
