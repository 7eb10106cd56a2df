// The lid: the power-management system tells of every lid change on a
// listener thread; the reaction runs on the main thread. Closing the lid
// re-decides closed-display mode, sounds the warning tone and may lock the
// screen; opening it starts a grace period in which the screen saver and the
// lock after inactivity hold back.

#include <memory>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/WhileAlive.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/LidMessages.h"

namespace {
constexpr double kDisplayJustOpenedInterval = 59.0;
}

bool AppDelegate::setupLidStateNotification() {
    debugCalled("setupLidStateNotification");
    if (!platform_.lidMessages) {
        return false;
    }
    // The subscription lives for the run; it must not reach a controller that is gone.
    lidListenerSubscribed = platform_.lidMessages->subscribe(
        [weak = weak_from_this()](uint32_t messageType, uint64_t argument) {
            if (auto self = weak.lock()) {
                static_cast<AppDelegate&>(*self).handleClamshellMessage(messageType, argument);
            }
        });
    return lidListenerSubscribed;
}

// Runs on the listener's thread: only reads its arguments and hands over.
void AppDelegate::handleClamshellMessage(uint32_t messageType, uint64_t argument) {
    if (messageType != platform::system::kClamshellStateChangeMessage) {
        return;
    }
    const int64_t closed = static_cast<int64_t>(argument & 1u);
    platform_.runLoop->post(whileAlive(*this, [closed](AppDelegate& app) { app.applyLidStateChange(closed); }));
}

void AppDelegate::applyLidStateChange(int64_t closed) {
    DebugScope scope(*this, "applyLidStateChange");
    isDisplayClosed = closed != 0;
    if (!isDisplayClosed) {
        allowCDMAlert = true;
        displayJustOpened = true;
        if (displayJustOpenedTimer) {
            displayJustOpenedTimer->invalidate();
        }
        displayJustOpenedTimer = platform_.runLoop->scheduleTimer(kDisplayJustOpenedInterval, true,
                                                                  [this](platform::Timer&) { resetDJO(); });
        if (cdmWarningToneTimer) {
            cdmWarningToneTimer->invalidate();
        }
        return;
    }

    manageClosedDisplayMode();
    if (allowCDMAlert && isTicked(pVuvuzodo_PlayAlertTone)) {
        if (isTicked(pVuvuzodo_RepeatAlertTone)) {
            if (cdmWarningToneTimer) {
                cdmWarningToneTimer->invalidate();
            }
            const int64_t interval = pVuvuzodo_RepeatAlertToneInterval ? pVuvuzodo_RepeatAlertToneInterval->selectedTag() : -1;
            // A pop-up without a usable interval repeats at the registered default.
            const double seconds = interval > 0 ? static_cast<double>(interval) : 300.0;
            cdmWarningToneTimer =
                platform_.runLoop->scheduleTimer(seconds, true, [this](platform::Timer&) { cdmAlert(); });
            const platform::Ref<platform::Timer> first = cdmWarningToneTimer;
            first->fire();
        } else {
            cdmAlert();
        }
    }
    if (isTicked(pSess_LockOnDispCls) && korvValues && korvValues->shouldLockScreenForCDM()) {
        lockScreen();
    }
}

void AppDelegate::resetDJO() { displayJustOpened = false; }
