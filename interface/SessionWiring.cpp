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
    control->setAction(
        [&app, act](platform::Object* sender) {
            act(sender);
            app.savePreferences(sender);
        },
        std::move(name));
}

}  // namespace

void wireSessionControls(AppDelegate& app) {
    StatusMenu& status = app.status();
    actsThenSaves(app.general().controls.allowDisplaySleep, app,
                  [&app](platform::Object* sender) { app.enableDisableDisplaySleep(sender); },
                  "enableDisableDisplaySleep:");
    actsThenSaves(status.pAppr_IconStyle, app, [&status](platform::Object* sender) { status.updateStatusIcon(sender); },
                  "updateStatusIcon:");
    actsThenSaves(
        status.pAppr_statusTitleFontSz, app, [&status](platform::Object*) { status.updateStatusItemFontSize(); },
        "updateStatusItemFontSize");
    // Sent at every step of a drag: the label and the item follow the knob.
    actsThenSaves(
        status.pAppr_StatusItemPadSldr, app,
        [&status](platform::Object* sender) { status.setStatusBarItemLength(sender); }, "setStatusBarItemLength:");
}
