/*
 * Answers the processor count and per-processor ticks a test sets, noting each read by name. Both
 * start as nullopt, which stands for unreadable counters.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/ProcessorLoad.h"

namespace platform::sim {

// Processor counters as set by a test; unreadable by default.
class SimProcessorLoad : public system::ProcessorLoad {
public:
    std::optional<std::uint32_t> processorCount() const override {
        record_.note("processorCount");
        return count_;
    }
    std::optional<std::vector<system::ProcessorTicks>> ticks() const override {
        record_.note("ticks");
        return ticks_;
    }

    // The count and the ticks set alone may disagree, such as a count of 8 with two tick entries.
    void setProcessorCount(std::optional<std::uint32_t> count) { count_ = count; }
    void setTicks(std::optional<std::vector<system::ProcessorTicks>> ticks) { ticks_ = std::move(ticks); }
    // Sets the count and the counters together.
    void setProcessors(std::vector<system::ProcessorTicks> ticks) {
        // Four tick entries give a count of 4; an empty vector gives a readable count of 0.
        count_ = static_cast<std::uint32_t>(ticks.size());
        ticks_ = std::move(ticks);
    }

    const CallRecord& record() const { return record_; }

private:
    std::optional<std::uint32_t> count_;
    std::optional<std::vector<system::ProcessorTicks>> ticks_;
    CallRecord record_;
};

}  // namespace platform::sim
