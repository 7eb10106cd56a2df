// The two boxes that allow sleep with the display closed: the preference,
// which reaches a running single-use session at once, and the trigger
// editor's, which only warns when it is switched off.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

void AppDelegate::enableDisableLidSleep(platform::Object*) {
    DebugScope scope(*this, "enableDisableLidSleep");
    if (!korvSession) {
        return;
    }
    auto& log = *platform_.log;
    const bool allow = isNotOff(pSess_AllowLidSleep);
    const bool mode = korvSession->cdmEnabled();

    if (!korvSession->isActive()) {
        // The next single-use session will keep the computer awake with the lid closed.
        if (!allow) {
            warnAboutClosedDisplaySleep();
        }
        return;
    }
    if (korvSession->isTrigger()) {
        if (allow == mode) {
            handleTriggerSessionPropertyChangeFromPrefs(allow, platform_.strings->localized("sess_is_trigger_cdm_feature"),
                                                        platform_.strings->localized("sess_is_trigger_cdm_bttn_title"));
        }
        return;
    }

    cs_Override_SysSleepClsdDisp = false;
    if (allow && !mode) {
        log.write("CDM is already disabled. Not sure what happened here.");
    } else if (!allow && mode) {
        log.write("CDM is already enabled. Not sure what happened here.");
    } else if (!allow) {
        warnAboutClosedDisplaySleep();
        log.write("CDM is not enabled but it should be. Enabling CDM...");
        manageClosedDisplayMode();
    } else {
        log.write("CDM is enabled but it should not be. Disabling CDM...");
        manageClosedDisplayMode();
    }
}

void AppDelegate::triggerEnableDisableLidSleep(platform::Object*) {
    if (checkboxState(trigger_AllowClosedDisplaySleep) == platform::ui::ControlState::Off) {
        warnAboutClosedDisplaySleep();
    }
}
