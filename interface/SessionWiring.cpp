#include "interface/SessionWiring.h"

#include "app/AppDelegate.h"

void wireSessionControls(AppDelegate& app) {
    if (app.pGen_AllowDispZzz) {
        app.pGen_AllowDispZzz->setAction(
            [&app](platform::Object* sender) {
                app.enableDisableDisplaySleep(sender);
                app.savePreferences(sender);
            },
            "enableDisableDisplaySleep:");
    }
    if (app.pAppr_IconStyle) {
        app.pAppr_IconStyle->setAction(
            [&app](platform::Object* sender) {
                app.updateStatusIcon(sender);
                app.savePreferences(sender);
            },
            "updateStatusIcon:");
    }
    if (app.pAppr_StatusItemPad) {
        // The length update saves the preferences itself for this sender.
        app.pAppr_StatusItemPad->setAction([&app](platform::Object* sender) { app.setStatusBarItemLength(sender); },
                                           "setStatusBarItemLength:");
    }
    if (app.pAppr_statusTitleFontSz) {
        app.pAppr_statusTitleFontSz->setAction(
            [&app](platform::Object* sender) {
                app.updateStatusItemFontSize();
                app.savePreferences(sender);
            },
            "updateStatusItemFontSize");
    }
    if (app.pAppr_StatusItemPadSldr) {
        // Sent at every step of a drag: the label and the item follow the knob.
        app.pAppr_StatusItemPadSldr->setAction(
            [&app](platform::Object* sender) {
                app.setStatusBarItemLength(sender);
                app.savePreferences(sender);
            },
            "setStatusBarItemLength:");
    }
}
