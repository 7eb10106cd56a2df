// Fast user switching: leaving may end the session; coming back restarts
// the trigger engine after a pause, so the inputs it reads have settled.

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Log.h"

namespace {
constexpr double kTriggerRestartDelay = 30.0;
}

void AppDelegate::switchedAccountsOut() {
    if (!general_->endOnUserSwitch.get()) {
        return;
    }
    if (triggerTimer) {
        triggerTimer->invalidate();
    }
    killSession();
    platform_.log->write("Killed session for fast user switching");
}

void AppDelegate::switchedAccountsIn() {
    if (!triggers().enabled.get() || !platform_.runLoop) {
        return;
    }
    // Not cancelled by a later switch: each return queues its own restart.
    systemObservations.runAfterDelay(*platform_.runLoop, kTriggerRestartDelay,
                                     [this] { initialTriggerValueLoad(triggers().enableBox.get()); });
}
