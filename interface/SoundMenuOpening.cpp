// The controller is the delegate of the two sound pop-ups' menus: opening
// either lists the sounds afresh, so a sound added meanwhile is there; the
// debug console follows their highlighted items as in the status menu.

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"

void AppDelegate::menuWillOpen(platform::ui::Menu& menu) {
    DebugScope scope(*this, "menuWillOpen");
    if ((pNotif_SoundFileEnd && &menu == pNotif_SoundFileEnd->menu().get()) ||
        (pNotif_SoundFileStart && &menu == pNotif_SoundFileStart->menu().get())) {
        updateNotificationSounds();
    }
}

void AppDelegate::menuWillHighlightItem(platform::ui::Menu&, platform::ui::MenuItem* item) {
    traceHighlightedMenuItem(*this, item);
}
