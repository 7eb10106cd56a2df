#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"

// The Sessions pane shows one of its two groups once the pane is laid out;
// the preferences window cannot be zoomed.
void WindowControl::hideSessionStacksAndZoomButton() {
    for (const auto& stack : {app_.prefs().pSess_AllSssnStckVw, app_.prefs().pSess_NonTriggerSssnStckVw}) {
        if (stack) {
            stack->setHidden(true);
        }
    }
    if (app_.prefs().prefsWindow) {
        app_.prefs().prefsWindow->setZoomButtonHidden(true);
    }
}
