#include "platform/foundation/Timer.h"

#include <exception>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace platform {

Timer::Timer(double fireTime, double interval, bool repeats, Action action, Value userInfo)
    : fireTime_(fireTime),
      anchor_(fireTime),
      interval_(repeats && !(interval > 0.0) ? kMinimumRepeatInterval : interval),
      repeats_(repeats),
      valid_(static_cast<bool>(action)),
      action_(std::move(action)),
      userInfo_(std::move(userInfo)) {}

Timer::~Timer() = default;

void Timer::fire() {
    if (!valid_) {
        return;
    }
    runAction();
    if (!repeats_) {
        invalidate();
    }
}

void Timer::invalidate() {
    if (!valid_) {
        return;
    }
    valid_ = false;
    const auto self = weak_from_this().lock();  // the run loop may hold the last Ref
    if (loop_ != nullptr) {
        loop_->unschedule(*this);
        loop_ = nullptr;
    }
    if (!running_) {
        action_ = nullptr;  // what the action holds is released now, not when the last Ref goes
    }
}

void Timer::setFireTime(double monotonicSeconds) {
    reschedule([&] {
        wallDate_.reset();
        fireTime_ = anchor_ = monotonicSeconds;
    });
}

// The monotonic fire time follows from the date when the timer is scheduled.
void Timer::setFireDate(Date date) {
    reschedule([&] { wallDate_ = date; });
}

void Timer::reschedule(const std::function<void()>& change) {
    if (loop_ != nullptr && valid_) {
        const auto self = shared_from_this();  // the run loop may hold the last Ref
        RunLoop* loop = loop_;
        loop->unschedule(*this);
        change();
        period_ = 0;
        loop->schedule(*this);
    } else {
        change();
        period_ = 0;
    }
}

void Timer::runAction() {
    // Re-entrant fire() from inside the action would run it twice at once.
    if (running_ || !action_) {
        return;
    }
    running_ = true;
    RunLoop* loop = loop_;  // the action may invalidate the timer, which forgets its loop
    try {
        action_(*this);
    } catch (const std::exception& error) {
        if (loop != nullptr) {
            loop->reportFailure(error.what());
        }
    } catch (...) {
        if (loop != nullptr) {
            loop->reportFailure("unknown error");
        }
    }
    running_ = false;
    if (!valid_) {
        action_ = nullptr;
    }
}

}  // namespace platform
