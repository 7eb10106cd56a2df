#pragma once

#include <string>

namespace platform::system {

// The kind of case the machine comes in, where the hardware tells.
enum class Chassis { Unknown, Portable, Stationary };

// What the hardware says about itself.
class MachineModel {
public:
    virtual ~MachineModel() = default;

    // The hardware model identifier; "" when the machine gives none.
    virtual std::string modelName() const = 0;
    virtual Chassis chassis() const = 0;
};

}  // namespace platform::system
