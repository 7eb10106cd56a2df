#pragma once

#include <cmath>

#include <cstdint>
#include <functional>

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

// A timer: an action run at its fire date by the run loop it is added to,
// once or every interval. The run loop keeps a scheduled timer alive; callers
// keep the Ref only to invalidate it or read it later.
class Timer : public Object {
public:
    using Action = std::function<void(Timer&)>;

    // A repeating timer's interval of zero or less becomes 0.1 ms.
    static constexpr double kMinimumRepeatInterval = 0.0001;

    // Usually made through RunLoop::makeTimer / scheduleTimer, which set the
    // fire date to now + interval; one made by hand must live in a Ref to be
    // added to a run loop. A timer without an action is invalid from the start.
    Timer(Date fireDate, double interval, bool repeats, Action action, Value userInfo = {});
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
    Date fireDate() const { return fireDate_; }
    // Moves the next fire date; a scheduled timer is rescheduled.
    void setFireDate(Date date);
    // How much later than its fire date the timer may fire, so that a loop
    // waiting in real time can wake once for timers due close together (a
    // negative or non-finite value counts as 0). Virtual time ignores it.
    double tolerance() const { return tolerance_; }
    void setTolerance(double seconds) { tolerance_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

private:
    friend class RunLoop;

    void runAction();

    Date fireDate_;
    // A repeating timer's fire dates are anchor + n * interval, computed
    // afresh each time so that rounding does not pile up.
    Date anchor_;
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
