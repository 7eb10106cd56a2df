// Whether the session that just started may start the screen saver.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"

void AppDelegate::setCrrntSssnVls() {
    if (!korvSession) {
        return;
    }
    if (korvSession->isTrigger()) {
        // Otherwise it keeps its value: every session end clears it.
        if (ct_AllowScrnSvr) {
            cs_AllowScrnSvr = true;
        }
    } else {
        cs_AllowScrnSvr = isNotOff(pGen_AllowSS);
    }
}
