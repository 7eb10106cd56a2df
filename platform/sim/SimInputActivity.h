#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/sim/CallRecord.h"
#include "platform/system/InputActivity.h"

namespace platform::sim {

// Input idleness as set by a test. By default the idle time cannot be read
// and the last input event was just now, and both stay as set; once told to
// follow a clock, both grow with it from the moment each was set, as they do
// while a person stays away.
class SimInputActivity : public system::InputActivity {
public:
    std::optional<std::int64_t> idleNanoseconds() const override {
        record_.note("idleNanoseconds");
        if (!idleNanoseconds_) return std::nullopt;
        return *idleNanoseconds_ + static_cast<std::int64_t>(grownSince(idleSetAt_) * 1e9);
    }
    double secondsSinceLastInputEvent() const override {
        record_.note("secondsSinceLastInputEvent");
        return secondsSinceLastInput_ + grownSince(inputSetAt_);
    }

    void setIdleNanoseconds(std::optional<std::int64_t> nanoseconds) {
        idleNanoseconds_ = nanoseconds;
        idleSetAt_ = now();
    }
    void setSecondsSinceLastInputEvent(double seconds) {
        secondsSinceLastInput_ = seconds;
        inputSetAt_ = now();
    }
    // The person stays away from now on: the times set grow with the clock.
    void followClock(const Clock& clock) {
        clock_ = &clock;
        idleSetAt_ = inputSetAt_ = now();
    }

    const CallRecord& record() const { return record_; }

private:
    double now() const { return clock_ ? clock_->monotonic() : 0.0; }
    double grownSince(double setAt) const { return clock_ ? now() - setAt : 0.0; }

    std::optional<std::int64_t> idleNanoseconds_;
    double secondsSinceLastInput_ = 0.0;
    const Clock* clock_ = nullptr;
    double idleSetAt_ = 0.0;
    double inputSetAt_ = 0.0;
    CallRecord record_;
};

}  // namespace platform::sim
