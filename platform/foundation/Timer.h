#pragma once

#include <cmath>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class RunLoop;

// The mode a run loop is in: Default normally, EventTracking while a menu is
// open, ModalPanel while a modal alert or panel runs. Only timers scheduled for
// the current mode fire.
enum class RunLoopMode : uint8_t { Default, EventTracking, ModalPanel };

// A set of modes. A mode converts to the set holding just that mode;
// RunLoopModes::Common holds all three.
class RunLoopModes {
public:
    constexpr RunLoopModes(RunLoopMode mode) : bits_(bit(mode)) {}  // NOLINT: implicit by design

    static const RunLoopModes Common;

    constexpr bool contains(RunLoopMode mode) const { return (bits_ & bit(mode)) != 0; }
    constexpr RunLoopModes operator|(RunLoopModes other) const {
        return RunLoopModes(static_cast<uint8_t>(bits_ | other.bits_));
    }
    constexpr bool operator==(const RunLoopModes&) const = default;

private:
    constexpr explicit RunLoopModes(uint8_t bits) : bits_(bits) {}
    static constexpr uint8_t bit(RunLoopMode mode) {
        return static_cast<uint8_t>(1u << static_cast<unsigned>(mode));
    }

    uint8_t bits_;
};

inline constexpr RunLoopModes RunLoopModes::Common{static_cast<uint8_t>(0b111)};

// A timer: an action run at its fire time by the run loop it is added to,
// once or every interval. Fire times are readings of the loop clock's
// monotonic clock, so a timer keeps its interval when the wall clock is set and
// does not count the time the machine sleeps. A timer meant for a calendar
// moment is given a date instead (setFireDate): the loop plans it again
// whenever the wall clock jumps or the machine wakes, so it fires when the
// wall clock reaches the date. The run loop keeps a scheduled timer alive;
// callers keep the Ref only to invalidate it or read it later.
class Timer : public Object {
public:
    using Action = std::function<void(Timer&)>;

    // A repeating timer's interval of zero or less becomes 0.1 ms.
    static constexpr double kMinimumRepeatInterval = 0.0001;

    // Usually made through RunLoop::makeTimer / scheduleTimer, which set the
    // fire time to the monotonic reading now + interval; one made by hand must
    // live in a Ref to be added to a run loop. A timer without an action is
    // invalid from the start.
    Timer(double fireTime, double interval, bool repeats, Action action, Value userInfo = {});
    ~Timer() override;

    // Runs the action now. A one-shot timer is invalid afterwards; a repeating
    // timer keeps its schedule. Does nothing on an invalid timer.
    void fire();
    // Stops the timer for good and releases its action (after the action
    // returns, when called from inside it).
    void invalidate();
    // True until invalidated; a one-shot timer is still valid inside its own
    // action and invalid once the action returns.
    bool isValid() const { return valid_; }

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    const Value& userInfo() const { return userInfo_; }
    // The monotonic reading at which the timer fires next.
    double fireTime() const { return fireTime_; }
    // Moves the next fire time; a scheduled timer is rescheduled.
    void setFireTime(double monotonicSeconds);
    // Fires next when the wall clock reaches the date, whatever it does
    // meanwhile; a scheduled timer is rescheduled. A repeating timer goes on
    // by its interval after that firing.
    void setFireDate(Date date);
    // The date given by setFireDate, until the timer fires.
    std::optional<Date> fireDate() const { return wallDate_; }
    // How much later than its fire time the timer may fire, so that a loop
    // waiting in real time can wake once for timers due close together (a
    // negative or non-finite value counts as 0). Virtual time ignores it.
    double tolerance() const { return tolerance_; }
    void setTolerance(double seconds) { tolerance_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

private:
    friend class RunLoop;

    void runAction();
    // Applies the change to the fire time off the schedule, then schedules
    // the timer again when it was on a loop (also from inside its own action).
    void reschedule(const std::function<void()>& change);

    double fireTime_;
    // A repeating timer's fire times are anchor + n * interval, computed
    // afresh each time so that rounding does not pile up.
    double anchor_;
    std::optional<Date> wallDate_;
    uint64_t period_ = 0;
    double interval_;
    double tolerance_ = 0.0;
    bool repeats_;
    bool valid_ = true;
    bool running_ = false;
    Action action_;
    Value userInfo_;

    // Bookkeeping of the run loop the timer is scheduled on.
    RunLoop* loop_ = nullptr;
    RunLoopModes modes_ = RunLoopMode::Default;
    uint64_t sequence_ = 0;
    bool scheduled_ = false;
};

}  // namespace platform
