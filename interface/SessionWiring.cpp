/*
 * Wires the preferences' display-sleep control so that a click first enables or disables display
 * sleep and then saves the preferences. A control that has not been built is skipped and gets no
 * action.
 */
#include "interface/SessionWiring.h"

#include <string>
#include <utility>

#include "app/AppDelegate.h"
#include "app/GeneralPreferences.h"

namespace {

// The control acts at once, then saves the preferences like every other one.
template <class Control, class Act>
void actsThenSaves(const platform::Ref<Control>& control, AppDelegate& app, Act act, std::string name) {
    if (!control) {
        return;
    }
    // The action holds app by reference, so app must outlive the control. act runs before
    // savePreferences, so the save happens after the change has been applied.
    control->setAction(
        [&app, act](platform::Object* sender) {
            act(sender);
            app.savePreferences(sender);
        },
        std::move(name));
}

}  // namespace

void wireSessionControls(AppDelegate& app) {
    actsThenSaves(app.general().controls.allowDisplaySleep, app,
                  [&app](platform::Object* sender) { app.enableDisableDisplaySleep(sender); },
                  "enableDisableDisplaySleep:");
}
