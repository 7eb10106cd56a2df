#pragma once

#include <optional>

#include "platform/system/LidState.h"

namespace platform::sim {

// A lid as set by a test; none by default. A change reaches the observer at once.
class SimLidState : public system::LidState {
public:
    std::optional<bool> isClosed() override { return closed_; }
    void setObserver(Observer observer) override { observer_ = std::move(observer); }

    void setClosed(std::optional<bool> closed) {
        const bool changed = closed && closed != closed_;
        closed_ = closed;
        if (changed && observer_) observer_(*closed);
    }
    bool isObserved() const { return static_cast<bool>(observer_); }

private:
    std::optional<bool> closed_;
    Observer observer_;
};

}  // namespace platform::sim
