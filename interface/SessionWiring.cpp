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
    actsThenSaves(app.general().controls.allowDisplaySleep, app,
                  [&app](platform::Object* sender) { app.enableDisableDisplaySleep(sender); },
                  "enableDisableDisplaySleep:");
    actsThenSaves(app.pAppr_IconStyle, app, [&app](platform::Object* sender) { app.updateStatusIcon(sender); },
                  "updateStatusIcon:");
    actsThenSaves(app.pAppr_statusTitleFontSz, app, [&app](platform::Object*) { app.updateStatusItemFontSize(); },
                  "updateStatusItemFontSize");
    // Sent at every step of a drag: the label and the item follow the knob.
    actsThenSaves(app.pAppr_StatusItemPadSldr, app,
                  [&app](platform::Object* sender) { app.setStatusBarItemLength(sender); }, "setStatusBarItemLength:");
    if (app.pAppr_StatusItemPad) {
        // The length update saves the preferences itself for this sender.
        app.pAppr_StatusItemPad->setAction([&app](platform::Object* sender) { app.setStatusBarItemLength(sender); },
                                           "setStatusBarItemLength:");
    }
}
