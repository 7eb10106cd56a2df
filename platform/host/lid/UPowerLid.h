#pragma once

#include <memory>
#include <optional>

#include "platform/host/dbus/BusConnections.h"
#include "platform/system/LidState.h"

namespace platform::host {

// The lid as the power daemon reports it: LidIsClosed, kept up to date by
// its property-change signal.
class UPowerLid : public system::LidState {
public:
    // Null when the power daemon does not answer or reports no lid.
    static std::unique_ptr<UPowerLid> make(dbus::BusConnections& bus);
    ~UPowerLid() override;

    std::optional<bool> isClosed() override { return closed_; }
    void setObserver(Observer observer) override { observer_ = std::move(observer); }

private:
    explicit UPowerLid(bool closed) : closed_(closed) {}
    void changed(bool closed);

    bool closed_;
    Observer observer_;
    std::shared_ptr<UPowerLid*> self_ = std::make_shared<UPowerLid*>(this);
};

}  // namespace platform::host
