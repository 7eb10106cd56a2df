#pragma once

#include <string>

#include "platform/sim/CallRecord.h"
#include "platform/system/MachineModel.h"

namespace platform::sim {

// The hardware as set by a test; no model name and no chassis by default.
class SimMachineModel : public system::MachineModel {
public:
    std::string modelName() const override {
        record_.note("modelName");
        return modelName_;
    }
    system::Chassis chassis() const override {
        record_.note("chassis");
        return chassis_;
    }

    void setModelName(std::string name) { modelName_ = std::move(name); }
    void setChassis(system::Chassis chassis) { chassis_ = chassis; }

    const CallRecord& record() const { return record_; }

private:
    std::string modelName_;
    system::Chassis chassis_ = system::Chassis::Unknown;
    CallRecord record_;
};

}  // namespace platform::sim
