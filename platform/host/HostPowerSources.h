#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/system/PowerSources.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace platform::host {

// Power sources from the kernel's power-supply class (/sys/class/power_supply
// below a root folder). Batteries and UPSs that power the machine are the
// sources (a mouse's battery is not); their charge is the kernel's capacity
// percentage, or else energy or charge now against full. Whether the machine
// runs from the mains comes from the external supplies' "online", and where
// the machine lists none, from the batteries' status.
//
// The kernel sends no change callback here, so while anyone observes, a
// run-loop timer looks at the supplies every pollInterval seconds and tells
// the observers when what they describe has changed.
class HostPowerSources : public system::PowerSources {
public:
    // runLoop may be null: then only checkForChange() tells the observers.
    HostPowerSources(std::filesystem::path root, RunLoop* runLoop, double pollInterval = 2.0);
    ~HostPowerSources() override;
    HostPowerSources(const HostPowerSources&) = delete;
    HostPowerSources& operator=(const HostPowerSources&) = delete;

    std::optional<std::vector<system::PowerSourceDescription>> sources() const override;
    double timeRemainingEstimate() const override;
    std::uint64_t addChangeObserver(ChangeObserver observer) override;
    void removeChangeObserver(std::uint64_t id) override;

    // Looks at the supplies now and tells the observers when they changed
    // since the last look.
    void checkForChange();

    // Whether the machine lists any power supply below the root.
    static bool available(const std::filesystem::path& root);

private:
    struct Reading;
    Reading read() const;
    std::optional<std::vector<system::PowerSourceDescription>> sources(const Reading& reading) const;

    std::filesystem::path folder_;
    RunLoop* runLoop_;
    double pollInterval_;
    Ref<Timer> pollTimer_;
    std::map<std::uint64_t, ChangeObserver> observers_;
    std::uint64_t nextObserver_ = 1;
    std::optional<std::vector<system::PowerSourceDescription>> lastSources_;
    bool lastOnExternalPower_ = false;
};

}  // namespace platform::host
