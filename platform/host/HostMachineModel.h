#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/system/MachineModel.h"

namespace platform::host {

// The firmware's description of the machine (DMI, /sys/class/dmi/id below a
// root folder): the product name as the model and the chassis type.
class HostMachineModel : public system::MachineModel {
public:
    explicit HostMachineModel(std::filesystem::path root = "/");

    std::string modelName() const override;
    system::Chassis chassis() const override;

    // Whether the firmware description can be read below the root.
    static bool available(const std::filesystem::path& root);

private:
    std::filesystem::path folder_;
};

// The chassis a DMI chassis-type number stands for.
system::Chassis chassisForType(std::int64_t type);

}  // namespace platform::host
