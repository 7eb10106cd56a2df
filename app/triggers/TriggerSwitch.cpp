// The trigger engine's master switch: with the "Enable Triggers" checkbox on,
// the engine's timer is valid (its fire() runs a pass) and the engine passes
// when an input can have changed (TriggerWakeups: its wake-ups run in every
// run-loop mode, so also while a menu is open); with it off, nothing wakes the
// engine and a Trigger session ends.

#include "app/ControllerParts.h"
#include "features/running_apps/RunningApps.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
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

void TriggerControl::initialTriggerValueLoad(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "initialTriggerValueLoad", DebugExit::EndPrefix);
    const bool on = app_.triggers().enabled.get();

    // Switching on by hand cancels a pending re-enable.
    if (isSender(sender, app_.triggers().enableBox) && on && reenableTriggersTimer &&
        reenableTriggersTimer->isValid()) {
        reenableTriggersTimer->invalidate();
        if (app_.defaults) {
            app_.defaults->setBool("Enable Triggers On Launch", false);
        }
    }

    if (on) {
        if (app_.triggers().triggerNamesTable) {
            app_.triggers().triggerNamesTable->setAlphaValue(1.0);
        }
        if (app_.triggers().triggerAddRemove) {
            app_.triggers().triggerAddRemove->setEnabled(true);
        }
        readTriggerInputs();
        app_.triggers().updateTriggerAudioOutputList();
        app_.triggers().updateBluetoothDeviceList();
        if (triggerTimer) {
            triggerTimer->invalidate();
        }
        triggerTimer = app_.platform().runLoop->makeTimer(kEngineInterval, true,
                                                          [this](platform::Timer&) { checkForTriggerActivation(); });
        triggerWakeups = std::make_shared<TriggerWakeups>(*app_.platform().runLoop, triggerTimer);
        if (app_.korvSession) {
            // A session ending lets the engine start one; the closed-display
            // mode and the display assertion are set again as the owner wants.
            triggerWakeups->follow(app_.korvSession->activeProperty());
            triggerWakeups->follow(app_.korvSession->cdmEnabledProperty());
            triggerWakeups->follow(app_.korvSession->canDisplaySleepProperty());
        }
        // Inputs read by the pass whose notices do not fire the engine themselves.
        if (app_.platform().workspaceCenter) {
            triggerWakeups->follow(*app_.platform().workspaceCenter, platform::ui::Workspace::didMountNotification);
            triggerWakeups->follow(*app_.platform().workspaceCenter, platform::ui::Workspace::didUnmountNotification);
        }
        if (app_.platform().bluetoothDevices) {
            triggerWakeups->follow(*app_.platform().bluetoothDevices);
        }
        const platform::Ref<platform::Timer> firstPass = triggerTimer;
        firstPass->fire();
        app_.runningApps().appQuitOrLaunched();
        app_.runningApps().appSwitchedFocus();
        return;
    }

    if (app_.triggers().triggerNamesTable) {
        app_.triggers().triggerNamesTable->setAlphaValue(0.5);
    }
    if (app_.triggers().triggerAddRemove) {
        app_.triggers().triggerAddRemove->setEnabled(false);
    }
    if (triggerTimer) {
        triggerTimer->invalidate();
    }
    triggerWakeups.reset();
    followMountTable(app_);
    if (app_.korvSession && app_.korvSession->isActive() && app_.korvSession->isTrigger()) {
        app_.sessions().killSession();
    }
    app_.triggers().checkForUSBMonitoringRequirement(false);
}
