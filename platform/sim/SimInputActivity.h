#pragma once

#include <cstdint>
#include <optional>

#include "platform/sim/CallRecord.h"
#include "platform/system/InputActivity.h"

namespace platform::sim {

// Input idleness as set by a test. By default the idle time cannot be read
// and the last input event was just now.
class SimInputActivity : public system::InputActivity {
public:
    std::optional<std::int64_t> idleNanoseconds() const override {
        record_.note("idleNanoseconds");
        return idleNanoseconds_;
    }
    double secondsSinceLastInputEvent() const override {
        record_.note("secondsSinceLastInputEvent");
        return secondsSinceLastInput_;
    }

    void setIdleNanoseconds(std::optional<std::int64_t> nanoseconds) { idleNanoseconds_ = nanoseconds; }
    void setSecondsSinceLastInputEvent(double seconds) { secondsSinceLastInput_ = seconds; }

    const CallRecord& record() const { return record_; }

private:
    std::optional<std::int64_t> idleNanoseconds_;
    double secondsSinceLastInput_ = 0.0;
    CallRecord record_;
};

}  // namespace platform::sim
