/*
 * Answers the power sources and time estimate a test sets, noting each read. Change observers are
 * kept in a map keyed by increasing ids.
 */
#include "platform/sim/SimPowerSources.h"

#include <string>

namespace platform::sim {

std::optional<std::vector<system::PowerSourceDescription>> SimPowerSources::sources() const {
    record_.note("sources");
    return sources_;
}

double SimPowerSources::timeRemainingEstimate() const {
    record_.note("timeRemainingEstimate");
    return estimate_;
}

std::uint64_t SimPowerSources::addChangeObserver(ChangeObserver observer) {
    if (!observer) {
        // Ids start at 1, so 0 marks an empty observer that was never added; removing an unknown
        // id does nothing.
        return 0;
    }
    const std::uint64_t id = nextObserver_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void SimPowerSources::removeChangeObserver(std::uint64_t id) { observers_.erase(id); }

void SimPowerSources::notifyChange() {
    record_.note("notifyChange");
    // An observer may add or remove observers; those present now all hear of it.
    const auto snapshot = observers_;
    for (const auto& [id, observer] : snapshot) {
        if (observers_.contains(id)) {
            observer();
        }
    }
}

void SimPowerSources::setBattery(double percent, bool onAC) {
    system::PowerSourceDescription battery;
    battery.name = "InternalBattery-0";
    battery.isPresent = true;
    battery.currentCapacity = percent;
    battery.maxCapacity = 100.0;
    battery.state = std::string(onAC ? system::kPowerSourceStateAC : system::kPowerSourceStateBattery);
    sources_ = std::vector<system::PowerSourceDescription>{battery};
    // Replaces any sources set before with this one battery. For example, setBattery(40, false)
    // gives a capacity of 40 of 100, the battery state and 3600 seconds left.
    estimate_ = onAC ? system::kTimeRemainingUnlimited : 3600.0;
    notifyChange();
}

void SimPowerSources::setAdapterConnected(bool onAC) {
    // Without sources only the estimate changes; with sources, every source's state is switched,
    // not just a battery's.
    if (sources_) {
        for (auto& source : *sources_) {
            source.state = std::string(onAC ? system::kPowerSourceStateAC : system::kPowerSourceStateBattery);
        }
    }
    estimate_ = onAC ? system::kTimeRemainingUnlimited : 3600.0;
    notifyChange();
}

}  // namespace platform::sim
