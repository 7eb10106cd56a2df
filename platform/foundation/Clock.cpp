#include "platform/foundation/Clock.h"

#include <chrono>
#include <cmath>

namespace platform {

Date RealClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date{std::chrono::duration<double>(since).count()};
}

double RealClock::monotonic() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

VirtualClock::VirtualClock(Date start) : now_(start.seconds) {}

Date VirtualClock::now() const { return Date{now_.load()}; }

double VirtualClock::monotonic() const { return monotonic_.load(); }

void VirtualClock::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return;
    }
    now_.store(now_.load() + seconds);
    monotonic_.store(monotonic_.load() + seconds);
}

void VirtualClock::set(Date date) {
    if (std::isfinite(date.seconds)) {
        now_.store(date.seconds);
    }
}

void VirtualClock::advanceTo(Date date) {
    const double from = now_.load();
    if (!std::isfinite(date.seconds) || date.seconds <= from) {
        return;
    }
    now_.store(date.seconds);
    monotonic_.store(monotonic_.load() + (date.seconds - from));
}

}  // namespace platform
