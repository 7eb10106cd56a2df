#pragma once

#include <optional>
#include <string>

#include "platform/sim/CallRecord.h"
#include "platform/system/WifiNetwork.h"

namespace platform::sim {

// The Wi-Fi network as set by a test; no Wi-Fi interface by default.
class SimWifiNetwork : public system::WifiNetwork {
public:
    system::WifiNetworkName currentNetworkName() const override {
        record_.note("currentNetworkName");
        return answer_;
    }

    void setNetworkName(std::optional<std::string> name) { answer_ = {false, std::move(name)}; }
    void setQueryFails() { answer_ = {true, std::nullopt}; }

    const CallRecord& record() const { return record_; }

private:
    system::WifiNetworkName answer_;
    CallRecord record_;
};

}  // namespace platform::sim
