#include "app/AppDelegate.h"

// The Sessions pane shows one of its two groups once the pane is laid out;
// the preferences window cannot be zoomed.
void AppDelegate::hideSessionStacksAndZoomButton() {
    for (const auto& stack : {pSess_AllSssnStckVw, pSess_NonTriggerSssnStckVw}) {
        if (stack) {
            stack->setHidden(true);
        }
    }
    if (prefsWindow) {
        prefsWindow->setZoomButtonHidden(true);
    }
}
