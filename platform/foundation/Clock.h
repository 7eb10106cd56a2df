#pragma once

#include <atomic>
#include <cstdint>

#include "platform/foundation/Date.h"

namespace platform {

// Where time comes from. Two clocks: the wall clock gives calendar moments
// (dates shown to a person, "until 14:30", schedules) and may jump when the
// system clock is set; the monotonic clock measures intervals (timers,
// countdowns, statistics, every "N seconds later"): it never goes back and
// stands still while the machine is suspended.
class Clock {
public:
    virtual ~Clock() = default;

    // The wall-clock date; it may jump when the system clock is changed.
    virtual Date now() const = 0;
    // Seconds from an arbitrary origin; never goes back, and does not move
    // while the machine sleeps.
    virtual double monotonic() const = 0;
};

// The machine's clocks (CLOCK_REALTIME and CLOCK_MONOTONIC).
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
    // Steps the wall clock by the seconds (back when negative), as a time
    // server's correction does; the monotonic reading does not move.
    void step(double seconds);
    // The machine sleeps for the seconds: the wall clock moves on, the
    // monotonic reading stands still.
    void suspend(double seconds);
    // Lets time pass up to exactly the given date (nothing happens for a date
    // not later than now); the monotonic reading moves by the same amount.
    void advanceTo(Date date);
    // Lets time pass up to the given monotonic reading (nothing happens for
    // one not later than the present); the date moves by the same amount.
    void advanceMonotonicTo(double reading);

    // Counts the wall clock's jumps (set, step, suspend), so that whoever
    // planned by the date can see it must plan again.
    uint64_t wallClockChanges() const { return wallChanges_.load(); }

private:
    // The date is the monotonic reading plus this offset, so that moving the
    // reading to a timer's exact fire time leaves no rounding in the date.
    std::atomic<double> wallOffset_;
    std::atomic<double> monotonic_{0.0};
    std::atomic<uint64_t> wallChanges_{0};
};

}  // namespace platform
