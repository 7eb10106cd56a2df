// The lid: the power-management system tells of every lid change on a
// listener thread; the reaction runs on the main thread. Closing the lid
// re-decides closed-display mode, sounds the warning tone and may lock the
// screen; opening it starts a grace period in which the screen saver and the
// lock after inactivity hold back.

#include "features/closed_display/ClosedDisplay.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/LidMessages.h"

namespace {
constexpr double kDisplayJustOpenedInterval = 59.0;
// A tone repeated without a usable interval repeats at the registered default.
constexpr double kDefaultRepeatInterval = 300.0;
}  // namespace

bool ClosedDisplay::subscribeToLid() {
    if (!platform_.lidMessages) {
        return false;
    }
    // The subscription lives for the run: on the listener's thread it only
    // reads its arguments and hands the change to the main thread, where it
    // reaches the feature while the feature exists.
    return platform_.lidMessages->subscribe(
        [runLoop = platform_.runLoop.get(), apply = whileAlive([this](bool closed) { applyLidStateChange(closed); })](
            uint32_t messageType, uint64_t argument) {
            if (messageType != platform::system::kClamshellStateChangeMessage) {
                return;
            }
            const bool closed = (argument & 1u) != 0;
            runLoop->post([apply, closed] { apply(closed); });
        });
}

void ClosedDisplay::applyLidStateChange(bool closed) {
    ClosedDisplayTrace trace(session_, "applyLidStateChange");
    displayClosed = closed;
    if (!closed) {
        toneAllowed = true;
        displayJustOpened = true;
        if (gracePeriodTimer_) {
            gracePeriodTimer_->invalidate();
        }
        gracePeriodTimer_ = platform_.runLoop->scheduleTimer(kDisplayJustOpenedInterval, true,
                                                             [this](platform::Timer&) { displayJustOpened = false; });
        stopRepeatingTone();
        return;
    }

    manageMode();
    if (toneAllowed && playTone.get()) {
        if (repeatTone.get()) {
            stopRepeatingTone();
            const int64_t interval = repeatInterval.get();
            const double seconds = interval > 0 ? static_cast<double>(interval) : kDefaultRepeatInterval;
            toneTimer_ = platform_.runLoop->scheduleTimer(seconds, true, [this](platform::Timer&) { soundWarning(); });
            const platform::Ref<platform::Timer> first = toneTimer_;
            first->fire();
        } else {
            soundWarning();
        }
    }
    if (lockOnClose.get() && session_.closingTheLidCounts()) {
        session_.lockScreen();
    }
}

void ClosedDisplay::endGracePeriod() {
    if (gracePeriodTimer_) {
        gracePeriodTimer_->invalidate();
    }
    displayJustOpened = false;
}
