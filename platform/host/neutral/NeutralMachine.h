#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/MachineModel.h"
#include "platform/system/ProcessorLoad.h"

namespace platform::host {

// No processor statistics: neither the count nor the counters can be read.
class NoProcessorLoad final : public system::ProcessorLoad {
public:
    std::optional<std::uint32_t> processorCount() const override { return std::nullopt; }
    std::optional<std::vector<system::ProcessorTicks>> ticks() const override { return std::nullopt; }
};

// No hardware description: no model name, and the case is unknown.
class NoMachineModel final : public system::MachineModel {
public:
    std::string modelName() const override { return {}; }
    system::Chassis chassis() const override { return system::Chassis::Unknown; }
};

}  // namespace platform::host
