/*
 * Returns whatever optional list a test last set and notes each call by name. The list starts as
 * nullopt, so the listing fails until a test sets one.
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/InterfaceAddresses.h"

namespace platform::sim {

// Interface addresses as set by a test; the listing fails by default.
class SimInterfaceAddresses : public system::InterfaceAddresses {
public:
    std::optional<std::vector<system::InterfaceAddressRecord>> interfaceAddresses() const override {
        record_.note("interfaceAddresses");
        return records_;
    }

    void setInterfaceAddresses(std::optional<std::vector<system::InterfaceAddressRecord>> records) {
        records_ = std::move(records);
    }

    const CallRecord& record() const { return record_; }

private:
    // nullopt is the failed listing; an empty vector is a successful listing with no interfaces.
    std::optional<std::vector<system::InterfaceAddressRecord>> records_;
    CallRecord record_;
};

}  // namespace platform::sim
