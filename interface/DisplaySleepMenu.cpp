// The status menu's display-sleep checkbox of the running session: it adds or
// removes the display assertion of the session's origin.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/foundation/Log.h"

void AppDelegate::enableDisableDisplaySleepFromMenu(platform::Object*) {
    DebugScope scope(*this, "enableDisableDisplaySleepFromMenu");
    if (!korvSession) {
        return;
    }
    auto& log = *platform_.log;
    const bool allow = isNotOff(csMenu_AllowDispSleep);
    const bool can = korvSession->returnCanDisplaySleep();
    const bool trigger = korvSession->origin() == SessionOriginTrigger;

    if (allow && can) {
        log.write("Display is already allowed to sleep. Not sure what happened here.");
    } else if (!allow && !can) {
        log.write("Display is already NOT allowed to sleep. Not sure what happened here.");
    } else if (!allow) {
        log.write(
            "Display should NOT be allowed to sleep, but currently there is NO assertion to keep it awake. Creating "
            "assertion...");
        if (trigger) {
            // The trigger engine leaves a display assertion changed by hand alone.
            trggr_Override_DispSleep = true;
            korvSession->startTriggerDisplayPA();
        } else {
            korvSession->startSingleDisplayPA();
        }
    } else {
        log.write(
            "Display should be allowed to sleep, but currently an assertion is keeping it awake. Removing assertion...");
        if (trigger) {
            trggr_Override_DispSleep = true;
            korvSession->endTriggerDisplayPA();
        } else {
            korvSession->endSingleDisplayPA();
        }
    }
}
