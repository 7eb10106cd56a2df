#pragma once

#include <atomic>

#include "platform/foundation/Date.h"

namespace platform {

// Where time comes from. The run loop asks its clock for the wall-clock date
// (timer fire dates are dates) and for a monotonic reading (how long things took).
class Clock {
public:
    virtual ~Clock() = default;

    // The wall-clock date; it may jump when the system clock is changed.
    virtual Date now() const = 0;
    // Seconds from an arbitrary origin; never goes back.
    virtual double monotonic() const = 0;
};

// The machine's clocks.
class RealClock final : public Clock {
public:
    Date now() const override;
    double monotonic() const override;
};

// Time that moves only when told to; tests and the simulated host use it.
// Readable from any thread; moved by the main thread.
class VirtualClock final : public Clock {
public:
    // Starts at the given date (by default 2024-01-01 00:00:00 UTC) with a
    // monotonic reading of zero.
    explicit VirtualClock(Date start = Date{1704067200.0});

    Date now() const override;
    double monotonic() const override;

    // Lets time pass: both the date and the monotonic reading move forward.
    // A negative or non-finite amount is ignored.
    void advance(double seconds);
    // Sets the wall-clock date, the way a user changing the system clock does:
    // the monotonic reading does not move.
    void set(Date date);
    // Lets time pass up to exactly the given date (nothing happens for a date
    // not later than now); the monotonic reading moves by the same amount.
    void advanceTo(Date date);

private:
    std::atomic<double> now_;
    std::atomic<double> monotonic_{0.0};
};

}  // namespace platform
