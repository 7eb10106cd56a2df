#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::system {

// Tick counters of one processor since the counters began. They wrap around
// at 2^32; readers take differences of two samples.
struct ProcessorTicks {
    std::uint32_t user = 0;
    std::uint32_t system = 0;
    std::uint32_t idle = 0;
    std::uint32_t nice = 0;

    bool operator==(const ProcessorTicks&) const = default;
};

class ProcessorLoad {
public:
    virtual ~ProcessorLoad() = default;

    // The number of processors; nullopt when the hardware query fails.
    virtual std::optional<std::uint32_t> processorCount() const = 0;
    // The counters of each processor in order; nullopt when they cannot be read.
    virtual std::optional<std::vector<ProcessorTicks>> ticks() const = 0;
};

}  // namespace platform::system
