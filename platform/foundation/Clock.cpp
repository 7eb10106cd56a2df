/*
 * Gives the two clocks. The real one reads the system's wall and monotonic clocks as double
 * seconds. The virtual one keeps a monotonic reading and a wall offset in atomics and derives
 * now() as their sum. Moving the reading moves both times together; set, step and suspend change
 * only the offset and count each change.
 */
#include "platform/foundation/Clock.h"

#include <chrono>
#include <cmath>

namespace platform {

Date RealClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // system_clock counts from the Unix epoch, so the count is Date's seconds since 1970 directly.
    return Date{std::chrono::duration<double>(since).count()};
}

// steady_clock is CLOCK_MONOTONIC: it does not count a suspend.
double RealClock::monotonic() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

// The monotonic reading starts at 0, so the offset alone is the start date.
VirtualClock::VirtualClock(Date start) : wallOffset_(start.seconds) {}

Date VirtualClock::now() const { return Date{wallOffset_.load() + monotonic_.load()}; }

double VirtualClock::monotonic() const { return monotonic_.load(); }

void VirtualClock::advance(double seconds) {
    // Ignoring zero, negative and NaN or infinite amounts keeps the monotonic reading from going
    // back or becoming non-finite.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return;
    }
    monotonic_.store(monotonic_.load() + seconds);
}

void VirtualClock::set(Date date) {
    if (std::isfinite(date.seconds)) {
        // The offset is the date minus the current reading, so now() gives the set date while the
        // reading stays put.
        wallOffset_.store(date.seconds - monotonic_.load());
        wallChanges_.fetch_add(1);
    }
}

void VirtualClock::step(double seconds) {
    if (std::isfinite(seconds)) {
        wallOffset_.store(wallOffset_.load() + seconds);
        wallChanges_.fetch_add(1);
    }
}

void VirtualClock::suspend(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) {
        // A suspend is a forward wall step, so it also counts as a wall-clock change. A zero or
        // negative sleep changes nothing.
        step(seconds);
    }
}

void VirtualClock::advanceTo(Date date) {
    if (std::isfinite(date.seconds)) {
        // A date at or before now gives a non-positive amount, which advance ignores.
        advance(date.seconds - now().seconds);
    }
}

void VirtualClock::advanceMonotonicTo(double reading) {
    // The date follows because the offset is left alone: going from 10 to 25 moves now() by 15
    // seconds as well.
    if (std::isfinite(reading) && reading > monotonic_.load()) {
        monotonic_.store(reading);
    }
}

}  // namespace platform
