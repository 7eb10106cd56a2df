#pragma once

#include <cstdint>
#include <utility>

#include "platform/system/LidMessages.h"

namespace platform::sim {

// Lid messages sent by a test. The subscription succeeds unless a test says
// otherwise; a message reaches the handler at once, on the test's thread,
// standing in for the listener thread.
class SimLidMessages : public system::LidMessages {
public:
    bool subscribe(Handler handler) override {
        if (!available_) {
            return false;
        }
        handler_ = std::move(handler);
        return true;
    }

    void setAvailable(bool available) { available_ = available; }
    bool isSubscribed() const { return static_cast<bool>(handler_); }

    // Any message of the root power domain.
    void send(std::uint32_t messageType, std::uint64_t argument) const {
        if (handler_) {
            handler_(messageType, argument);
        }
    }
    void closeLid() const { send(system::kClamshellStateChangeMessage, 1); }
    void openLid() const { send(system::kClamshellStateChangeMessage, 0); }

private:
    bool available_ = true;
    Handler handler_;
};

}  // namespace platform::sim
