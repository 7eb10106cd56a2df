// Fast user switching: leaving may end the session; coming back restarts
// the trigger engine after a pause, so the inputs it reads have settled.

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "features/general/GeneralPreferences.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Log.h"

namespace {
constexpr double kTriggerRestartDelay = 30.0;
}

void SystemNotices::switchedAccountsOut() {
    if (!app_.general_->endOnUserSwitch.get()) {
        return;
    }
    if (app_.triggerControl().triggerTimer) {
        app_.triggerControl().triggerTimer->invalidate();
    }
    app_.sessions().killSession();
    app_.platform().log->write("Killed session for fast user switching");
}

void SystemNotices::switchedAccountsIn() {
    if (!app_.triggers().enabled.get() || !app_.platform().runLoop) {
        return;
    }
    // Not cancelled by a later switch: each return queues its own restart.
    systemObservations.runAfterDelay(*app_.platform().runLoop, kTriggerRestartDelay, [this] {
        app_.triggerControl().initialTriggerValueLoad(app_.triggers().enableBox.get());
    });
}
