#include "app/AppDelegate.h"
#include "drawing/StatusIconKit.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/ui/Application.h"
#include "interface/windows/PopoverCloseButton.h"

// The pictures of the popovers' close button, the copy button of the trigger's
// screen-saver exceptions (drawn in the menu's text colour, so a template),
// the tip button and the preference toolbar's items.
void AppDelegate::setInterfacePictures() {
    if (popoverClose().popoverCloseButton) {
        popoverClose().popoverCloseButton->setImage(StatusIconKit::imageOfCloseButton());
    }
    if (screenSaverExceptions().trigger_ssExceptionsCopy) {
        screenSaverExceptions().trigger_ssExceptionsCopy->setImage(StatusIconKit::imageOfDuplicateIcon());
        screenSaverExceptions().trigger_ssExceptionsCopy->image()->setTemplate(true);
    }
    if (about().tipButton) {
        about().tipButton->setImage(StatusIconKit::imageOfBuyMeCoffee());
    }
    if (!prefs().prefsToolbar) {
        return;
    }
    const auto pictures = KorvVisuals::getPrefsToolbarImages();
    for (const auto& item : prefs().prefsToolbar->items()) {
        const auto number = paneNumberOfIdentifier(item->itemIdentifier());
        if (number && *number < pictures.size()) {
            item->setImage(pictures[*number]);
        }
    }
}
