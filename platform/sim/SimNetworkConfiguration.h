/*
 * Hands the program the primary network service and DNS servers a test sets, and notes each read
 * by its name in a call record that a test reads back. Both start empty, so a read answers nullopt
 * until a value is set; setting nullopt again returns to that state.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/NetworkConfiguration.h"

namespace platform::sim {

// Network configuration as set by a test; no primary service and no
// resolver by default.
class SimNetworkConfiguration : public system::NetworkConfiguration {
public:
    std::optional<std::string> primaryService() const override {
        // Noted before answering, so a read of an unset service is recorded too.
        record_.note("primaryService");
        return primaryService_;
    }
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override {
        record_.note("dnsServers");
        return dnsServers_;
    }

    void setPrimaryService(std::optional<std::string> service) { primaryService_ = std::move(service); }
    void setDnsServers(std::optional<std::vector<system::NetworkAddress>> servers) { dnsServers_ = std::move(servers); }

    const CallRecord& record() const { return record_; }

private:
    std::optional<std::string> primaryService_;
    std::optional<std::vector<system::NetworkAddress>> dnsServers_;
    CallRecord record_;
};

}  // namespace platform::sim
