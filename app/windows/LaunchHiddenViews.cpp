#include "app/AppDelegate.h"

// The Sessions pane shows one of its two groups once the pane is laid out;
// the preferences window cannot be zoomed.
void AppDelegate::hideSessionStacksAndZoomButton() {
    for (const auto& stack : {prefs().pSess_AllSssnStckVw, prefs().pSess_NonTriggerSssnStckVw}) {
        if (stack) {
            stack->setHidden(true);
        }
    }
    if (prefs().prefsWindow) {
        prefs().prefsWindow->setZoomButtonHidden(true);
    }
}
