#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "drawing/StatusIconKit.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/ui/Application.h"
#include "interface/windows/PopoverCloseButton.h"

// The pictures of the popovers' close button, the copy button of the trigger's
// screen-saver exceptions (drawn in the menu's text colour, so a template),
// the tip button and the preference toolbar's items.
void WindowControl::setInterfacePictures() {
    if (app_.popoverClose().popoverCloseButton) {
        app_.popoverClose().popoverCloseButton->setImage(StatusIconKit::imageOfCloseButton());
    }
    if (app_.screenSaverExceptions().trigger_ssExceptionsCopy) {
        app_.screenSaverExceptions().trigger_ssExceptionsCopy->setImage(StatusIconKit::imageOfDuplicateIcon());
        app_.screenSaverExceptions().trigger_ssExceptionsCopy->image()->setTemplate(true);
    }
    if (app_.about().tipButton) {
        app_.about().tipButton->setImage(StatusIconKit::imageOfBuyMeCoffee());
    }
    if (!app_.prefs().prefsToolbar) {
        return;
    }
    const auto pictures = KorvVisuals::getPrefsToolbarImages();
    for (const auto& item : app_.prefs().prefsToolbar->items()) {
        const auto number = paneNumberOfIdentifier(item->itemIdentifier());
        if (number && *number < pictures.size()) {
            item->setImage(pictures[*number]);
        }
    }
}
