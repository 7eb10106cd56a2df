/*
 * Reads the kernel's power-supply folders into a Reading snapshot and serves it three ways: the
 * description list for sources(), a seconds estimate for timeRemainingEstimate(), and change
 * detection for observers. read() walks every supply once, keeping the batteries and UPSs that
 * power the machine and folding the external supplies' online flags into one value; a second pass
 * then sets each battery's AC or battery state from that value or from its own status. The first
 * addChangeObserver() takes a baseline snapshot and starts a repeating poll timer, the last
 * removeChangeObserver() stops it, and checkForChange() compares each new snapshot with
 * lastSources_ and lastOnExternalPower_.
 */
#include "platform/host/HostPowerSources.h"

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/SmallFiles.h"

namespace platform::host {

namespace {

// Only these two kernel types become sources; read() looks at a supply of any other type only for
// its online flag.
bool isSourceType(const std::string& type) { return type == "Battery" || type == "UPS"; }

// A battery's own word on whether the mains feed the machine.
std::optional<bool> externalPowerFromStatus(const std::string& status) {
    // Any other status, including the empty one read() stores when the status file is missing,
    // gives nullopt, which callers treat as no answer.
    if (status == "Discharging") {
        return false;
    }
    if (status == "Charging" || status == "Full" || status == "Not charging") {
        return true;
    }
    return std::nullopt;
}

// The raw now-values sit beside the description because timeRemainingEstimate() needs them; each
// stays nullopt when its file is missing.
struct Battery {
    system::PowerSourceDescription description;
    std::string status;
    std::optional<std::int64_t> energyNow, powerNow, chargeNow, currentNow;
};

}  // namespace

struct HostPowerSources::Reading {
    std::vector<Battery> batteries;
    // nullopt when no external supply says whether it is online.
    std::optional<bool> externalSupplyOnline;

    // An external supply's flag wins outright; only when no supply gave one does a battery
    // reporting Charging, Full or Not charging count as mains. With neither the flag nor such a
    // battery the answer is false.
    bool onExternalPower() const {
        if (externalSupplyOnline) {
            return *externalSupplyOnline;
        }
        for (const auto& battery : batteries) {
            if (externalPowerFromStatus(battery.status).value_or(false)) {
                return true;
            }
        }
        return false;
    }
};

// under() places the kernel path below root; pollInterval is in seconds and is used only when the
// first observer starts the timer.
HostPowerSources::HostPowerSources(std::filesystem::path root, RunLoop* runLoop, double pollInterval)
    : folder_(under(root, "/sys/class/power_supply")), runLoop_(runLoop), pollInterval_(pollInterval) {}

// The timer's callback captures this, so it is invalidated here; otherwise the run loop could
// still call checkForChange() on a destroyed object.
HostPowerSources::~HostPowerSources() {
    if (pollTimer_) {
        pollTimer_->invalidate();
    }
}

// A folder whose listing is empty counts as unavailable; a folder listing only external supplies
// still counts as available.
bool HostPowerSources::available(const std::filesystem::path& root) {
    return !files::list(under(root, "/sys/class/power_supply")).empty();
}

HostPowerSources::Reading HostPowerSources::read() const {
    Reading reading;
    // Every call reads each supply afresh; nothing is cached between readings.
    for (const auto& name : files::list(folder_)) {
        const auto supply = folder_ / name;
        const std::string type = readTrimmed(supply / "type").value_or("");
        if (!isSourceType(type)) {
            if (const auto online = readInteger(supply / "online")) {
                // Several external supplies are OR'd, so one online is enough. Example: a first
                // supply reading 0 turns nullopt into false, and a second reading 1 makes it true.
                reading.externalSupplyOnline = reading.externalSupplyOnline.value_or(false) || *online != 0;
            }
            continue;
        }
        if (readTrimmed(supply / "scope").value_or("") == "Device") {
            continue;  // the battery of a peripheral
        }
        Battery battery;
        battery.description.name = name;
        // Without a present file, isPresent keeps the description's default.
        if (const auto present = readInteger(supply / "present")) {
            battery.description.isPresent = *present != 0;
        }
        battery.energyNow = readInteger(supply / "energy_now");
        battery.chargeNow = readInteger(supply / "charge_now");
        // The kernel's percentage is preferred: capacity 57 becomes 57 of 100. Otherwise energy in
        // µWh, then charge in µAh, is used raw, with the matching full value as the maximum when
        // that file exists.
        if (const auto capacity = readInteger(supply / "capacity")) {
            battery.description.currentCapacity = static_cast<double>(*capacity);
            battery.description.maxCapacity = 100.0;
        } else if (battery.energyNow) {
            battery.description.currentCapacity = static_cast<double>(*battery.energyNow);
            if (const auto full = readInteger(supply / "energy_full")) {
                battery.description.maxCapacity = static_cast<double>(*full);
            }
        } else if (battery.chargeNow) {
            battery.description.currentCapacity = static_cast<double>(*battery.chargeNow);
            if (const auto full = readInteger(supply / "charge_full")) {
                battery.description.maxCapacity = static_cast<double>(*full);
            }
        }
        battery.status = readTrimmed(supply / "status").value_or("");
        battery.powerNow = readInteger(supply / "power_now");
        battery.currentNow = readInteger(supply / "current_now");
        reading.batteries.push_back(std::move(battery));
    }
    // States are set in a second pass because the external flag is complete only once every supply
    // has been read; a supply listed after a battery can still set it.
    for (auto& battery : reading.batteries) {
        const std::optional<bool> external =
            reading.externalSupplyOnline ? reading.externalSupplyOnline : externalPowerFromStatus(battery.status);
        // When neither the flag nor the status answers, the state keeps its default.
        if (external) {
            battery.description.state =
                std::string(*external ? system::kPowerSourceStateAC : system::kPowerSourceStateBattery);
        }
    }
    return reading;
}

std::optional<std::vector<system::PowerSourceDescription>> HostPowerSources::sources(const Reading& reading) const {
    // A missing folder gives nullopt rather than an empty list, so no supply folder and no
    // batteries stay distinguishable.
    if (!files::isDirectory(folder_)) {
        return std::nullopt;
    }
    std::vector<system::PowerSourceDescription> sources;
    for (const auto& battery : reading.batteries) {
        sources.push_back(battery.description);
    }
    return sources;
}

std::optional<std::vector<system::PowerSourceDescription>> HostPowerSources::sources() const { return sources(read()); }

// Mains power means unlimited even while a battery discharges; otherwise the first discharging
// battery with a usable rate decides.
double HostPowerSources::timeRemainingEstimate() const {
    const Reading reading = read();
    if (reading.onExternalPower()) {
        return system::kTimeRemainingUnlimited;
    }
    for (const auto& battery : reading.batteries) {
        if (battery.status != "Discharging") {
            continue;
        }
        // Energy in µWh over power in µW, or charge in µAh over current in µA: hours.
        if (battery.energyNow && battery.powerNow && *battery.powerNow > 0) {
            // Example: 36,000,000 µWh over 12,000,000 µW is 3 hours, which times 3600 gives 10,800
            // seconds.
            return static_cast<double>(*battery.energyNow) / static_cast<double>(*battery.powerNow) * 3600.0;
        }
        if (battery.chargeNow && battery.currentNow && *battery.currentNow > 0) {
            return static_cast<double>(*battery.chargeNow) / static_cast<double>(*battery.currentNow) * 3600.0;
        }
    }
    // Also reached when every discharging battery reports no rate or a rate of zero.
    return system::kTimeRemainingUnknown;
}

std::uint64_t HostPowerSources::addChangeObserver(ChangeObserver observer) {
    // An empty observer gets id 0, which no real observer can get because ids start at 1.
    if (!observer) {
        return 0;
    }
    // The baseline is taken before the first observer is added, so the first poll reports only
    // real changes; without a run loop no timer starts.
    if (observers_.empty()) {
        const Reading reading = read();
        lastSources_ = sources(reading);
        lastOnExternalPower_ = reading.onExternalPower();
        if (runLoop_ != nullptr) {
            // The timer repeats and runs in the common modes, not only in the default one.
            pollTimer_ = runLoop_->scheduleTimer(
                pollInterval_, true, [this](Timer&) { checkForChange(); }, {}, RunLoopModes::Common);
        }
    }
    const std::uint64_t id = nextObserver_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

// An unknown id is ignored by erase; the timer stops with the last observer and starts again with
// the next first one.
void HostPowerSources::removeChangeObserver(std::uint64_t id) {
    observers_.erase(id);
    if (observers_.empty() && pollTimer_) {
        pollTimer_->invalidate();
        pollTimer_.reset();
    }
}

void HostPowerSources::checkForChange() {
    const Reading reading = read();
    auto now = sources(reading);
    const bool onExternalPower = reading.onExternalPower();
    // The optional vectors compare by value, so a change in any field of any description, or the
    // folder appearing or vanishing, counts as a change.
    if (now == lastSources_ && onExternalPower == lastOnExternalPower_) {
        return;
    }
    lastSources_ = std::move(now);
    lastOnExternalPower_ = onExternalPower;
    // Observers are called from a copy so that one may add or remove observers while being called;
    // the contains check skips any removed in the meantime.
    const auto snapshot = observers_;
    for (const auto& [id, observer] : snapshot) {
        if (observers_.contains(id)) {
            observer();
        }
    }
}

}  // namespace platform::host
