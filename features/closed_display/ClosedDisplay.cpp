// The one decision on closed-display mode: whether the running session keeps
// the computer awake with its lid closed. Called after anything that may change the
// answer; the switch is applied on every call.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"

void AppDelegate::manageClosedDisplayMode() {
    auto& log = *platform_.log;
    log.write("Evaluating the need to enable or disable closed-display mode...");
    if (!korvSession) {
        return;
    }
    if (!korvSession->isActive()) {
        log.write("No active session found, reverting to normal system behavior (disabled) for closed-display mode");
        korvSession->enableCDM(false);
        korvSession->setCdmEnabled(false);
        return;
    }

    const bool trigger = korvSession->isTrigger();
    log.write(platform::format("The current session is a %@ session...", {trigger ? "Trigger" : "single-use"}));
    bool maySleepWithDisplayClosed = false;
    if (cs_Override_SysSleepClsdDisp) {
        log.write("There is a CDM override in place, using the override value");
        maySleepWithDisplayClosed = cs_Override_SysSleepClsdDisp_NewValue;
    } else if (trigger) {
        maySleepWithDisplayClosed = ct_AllowSysSleepOnClsdDisp;
    } else {
        maySleepWithDisplayClosed = isNotOff(pSess_AllowLidSleep);
    }

    const bool mode = !maySleepWithDisplayClosed;
    korvSession->enableCDM(mode);
    korvSession->setCdmEnabled(mode);
    if (csMenu_AllowClsdDispSleep) {
        csMenu_AllowClsdDispSleep->setState(korvSession->cdmEnabled() ? platform::ui::ControlState::Off
                                                                       : platform::ui::ControlState::On);
    }
}
