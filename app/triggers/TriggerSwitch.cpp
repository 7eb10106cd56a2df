// The trigger engine's master switch: with the "Enable Triggers" checkbox on,
// the engine's timer is valid (its fire() runs a pass) and the engine passes
// when an input can have changed (TriggerWakeups: its wake-ups run in every
// run-loop mode, so also while a menu is open); with it off, nothing wakes the
// engine and a Trigger session ends.

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "app/MountTableFollowing.h"
#include "core/ControlReads.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "triggers/engine/TriggerWakeups.h"

namespace {
constexpr double kEngineInterval = 1.0;
}

void AppDelegate::initialTriggerValueLoad(platform::Object* sender) {
    DebugScope scope(*debugConsole_, "initialTriggerValueLoad", DebugExit::EndPrefix);
    const bool on = triggers().enabled.get();

    // Switching on by hand cancels a pending re-enable.
    if (isSender(sender, triggers().enableBox) && on && reenableTriggersTimer && reenableTriggersTimer->isValid()) {
        reenableTriggersTimer->invalidate();
        if (defaults) {
            defaults->setBool("Enable Triggers On Launch", false);
        }
    }

    if (on) {
        if (triggers().triggerNamesTable) {
            triggers().triggerNamesTable->setAlphaValue(1.0);
        }
        if (triggers().triggerAddRemove) {
            triggers().triggerAddRemove->setEnabled(true);
        }
        readTriggerInputs();
        triggers().updateTriggerAudioOutputList();
        triggers().updateBluetoothDeviceList();
        if (triggerTimer) {
            triggerTimer->invalidate();
        }
        triggerTimer = platform_.runLoop->makeTimer(kEngineInterval, true,
                                                    [this](platform::Timer&) { checkForTriggerActivation(); });
        triggerWakeups = std::make_shared<TriggerWakeups>(*platform_.runLoop, triggerTimer);
        if (korvSession) {
            // A session ending lets the engine start one; the closed-display
            // mode and the display assertion are set again as the owner wants.
            triggerWakeups->follow(korvSession->activeProperty());
            triggerWakeups->follow(korvSession->cdmEnabledProperty());
            triggerWakeups->follow(korvSession->canDisplaySleepProperty());
        }
        // Inputs read by the pass whose notices do not fire the engine themselves.
        if (platform_.workspaceCenter) {
            triggerWakeups->follow(*platform_.workspaceCenter, platform::ui::Workspace::didMountNotification);
            triggerWakeups->follow(*platform_.workspaceCenter, platform::ui::Workspace::didUnmountNotification);
        }
        if (platform_.bluetoothDevices) {
            triggerWakeups->follow(*platform_.bluetoothDevices);
        }
        const platform::Ref<platform::Timer> firstPass = triggerTimer;
        firstPass->fire();
        appQuitOrLaunched();
        appSwitchedFocus();
        return;
    }

    if (triggers().triggerNamesTable) {
        triggers().triggerNamesTable->setAlphaValue(0.5);
    }
    if (triggers().triggerAddRemove) {
        triggers().triggerAddRemove->setEnabled(false);
    }
    if (triggerTimer) {
        triggerTimer->invalidate();
    }
    triggerWakeups.reset();
    followMountTable(*this);
    if (korvSession && korvSession->isActive() && korvSession->isTrigger()) {
        killSession();
    }
    triggers().checkForUSBMonitoringRequirement(false);
}
