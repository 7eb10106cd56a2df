#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// Where a power source says the machine draws its power from.
inline constexpr std::string_view kPowerSourceStateBattery = "Battery Power";
inline constexpr std::string_view kPowerSourceStateAC = "AC Power";

// The remaining-time estimate's two special values.
inline constexpr double kTimeRemainingUnknown = -1.0;    // still being computed
inline constexpr double kTimeRemainingUnlimited = -2.0;  // running from an external power source

// One power source (a battery, a UPS) as the system describes it. A missing
// fact is nullopt, the way a missing key is missing from the system's record.
struct PowerSourceDescription {
    std::string name;
    std::optional<bool> isPresent;
    std::optional<double> currentCapacity;
    std::optional<double> maxCapacity;
    std::string state;  // kPowerSourceStateBattery, kPowerSourceStateAC, or anything else

    bool operator==(const PowerSourceDescription&) const = default;
};

class PowerSources {
public:
    using ChangeObserver = std::function<void()>;

    virtual ~PowerSources() = default;

    // The sources in the system's order; nullopt when there is no power-source
    // information at all.
    virtual std::optional<std::vector<PowerSourceDescription>> sources() const = 0;
    // Seconds of battery time left, or one of the two special values above.
    virtual double timeRemainingEstimate() const = 0;

    // The observer runs on the main thread after the sources changed (plugged,
    // unplugged, charge moved). Answers an id for removeChangeObserver (never 0).
    virtual std::uint64_t addChangeObserver(ChangeObserver observer) = 0;
    virtual void removeChangeObserver(std::uint64_t id) = 0;
};

}  // namespace platform::system
