// The trigger engine's master switch: with the "Enable Triggers" checkbox on,
// the engine's one-second timer runs in every run-loop mode (so it also ticks
// while a menu is open); with it off, the timer stops and a Trigger session
// ends.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr double kEngineInterval = 1.0;
}

void AppDelegate::initialTriggerValueLoad(platform::Object* sender) {
    DebugScope scope(*this, "initialTriggerValueLoad", DebugExit::EndPrefix);
    const bool on = isTicked(globalEnableTriggers);

    // Switching on by hand cancels a pending re-enable.
    if (isSender(sender, globalEnableTriggers) && on && reenableTriggersTimer && reenableTriggersTimer->isValid()) {
        reenableTriggersTimer->invalidate();
        if (defaults) {
            defaults->setBool("Enable Triggers On Launch", false);
        }
    }

    if (on) {
        if (triggerNamesTable) {
            triggerNamesTable->setAlphaValue(1.0);
        }
        if (triggerAddRemove) {
            triggerAddRemove->setEnabled(true);
        }
        readTriggerInputs();
        updateTriggerAudioOutputList();
        updateBluetoothDeviceList();
        if (triggerTimer) {
            triggerTimer->invalidate();
        }
        triggerTimer = platform_.runLoop->scheduleTimer(
            kEngineInterval, true, [this](platform::Timer&) { checkForTriggerActivation(); }, {},
            platform::RunLoopModes::Common);
        const platform::Ref<platform::Timer> firstPass = triggerTimer;
        firstPass->fire();
        appQuitOrLaunched();
        appSwitchedFocus();
        return;
    }

    if (triggerNamesTable) {
        triggerNamesTable->setAlphaValue(0.5);
    }
    if (triggerAddRemove) {
        triggerAddRemove->setEnabled(false);
    }
    if (triggerTimer) {
        triggerTimer->invalidate();
    }
    if (korvSession && korvSession->isActive() && korvSession->isTrigger()) {
        killSession();
    }
    checkForUSBMonitoringRequirement(false);
}
