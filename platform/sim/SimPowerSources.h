#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/PowerSources.h"

namespace platform::sim {

// Power sources as set by a test. Without anything set there are no sources
// and no estimate, as on a machine without a battery that cannot tell whether
// it runs from the mains.
class SimPowerSources : public system::PowerSources {
public:
    std::optional<std::vector<system::PowerSourceDescription>> sources() const override;
    double timeRemainingEstimate() const override;
    std::uint64_t addChangeObserver(ChangeObserver observer) override;
    void removeChangeObserver(std::uint64_t id) override;

    // These change the state quietly; notifyChange() tells the observers.
    void setSources(std::optional<std::vector<system::PowerSourceDescription>> sources) {
        sources_ = std::move(sources);
    }
    void setTimeRemainingEstimate(double seconds) { estimate_ = seconds; }
    // Runs every change observer now, on the calling thread.
    void notifyChange();

    // One internal battery at the charge, on the adapter or not (an unplugged
    // battery estimates an hour left), then notifies.
    void setBattery(double percent, bool onAC);
    // Plugs the adapter in or out, keeping the charge of a battery set before, then notifies.
    void setAdapterConnected(bool onAC);

    std::size_t observerCount() const { return observers_.size(); }
    const CallRecord& record() const { return record_; }

private:
    std::optional<std::vector<system::PowerSourceDescription>> sources_ = std::vector<system::PowerSourceDescription>{};
    double estimate_ = system::kTimeRemainingUnknown;
    std::map<std::uint64_t, ChangeObserver> observers_;
    std::uint64_t nextObserver_ = 1;
    CallRecord record_;
};

}  // namespace platform::sim
