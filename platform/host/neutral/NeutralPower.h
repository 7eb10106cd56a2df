#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/system/ClosedDisplaySwitch.h"
#include "platform/system/LidMessages.h"
#include "platform/system/LidState.h"
#include "platform/system/PowerSources.h"

namespace platform::host {

// What the host answers for the power facilities a machine lacks: no power
// source, no lid, no lid messages. None of them holds a thread or ever calls back.

// No battery and no adapter, and no way to tell whether the mains feed the machine.
class NoPowerSources final : public system::PowerSources {
public:
    std::optional<std::vector<system::PowerSourceDescription>> sources() const override {
        return std::vector<system::PowerSourceDescription>{};
    }
    double timeRemainingEstimate() const override { return system::kTimeRemainingUnknown; }
    // Nothing ever changes, so an observer is only numbered.
    std::uint64_t addChangeObserver(ChangeObserver) override { return ++observers_; }
    void removeChangeObserver(std::uint64_t) override {}

private:
    std::uint64_t observers_ = 0;
};

// Without a login manager nothing can keep the machine up with its lid
// closed: a switch is accepted and changes nothing, as the log says once.
class InertClosedDisplaySwitch final : public system::ClosedDisplaySwitch {
public:
    bool setClosedDisplayMode(bool) override { return true; }
};

// A machine without a lid: its state is unknown and never changes.
class NoLid final : public system::LidState {
public:
    std::optional<bool> isClosed() override { return std::nullopt; }
    void setObserver(Observer) override {}
};

// No lid messages can be subscribed to.
class NoLidMessages final : public system::LidMessages {
public:
    bool subscribe(Handler) override { return false; }
};

}  // namespace platform::host
