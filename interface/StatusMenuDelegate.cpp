// The controller is the delegate of the status menu and of the icon-style
// pop-up's menu. What the status menu does beyond keeping its open flag
// (refreshing its items) comes with the status menu itself; until then that
// part is a stand-in (see app/StandIns.h).

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"

void AppDelegate::menuWillOpen(platform::ui::Menu& menu) {
    DebugScope scope(*this, "menuWillOpen");
    if (pAppr_IconStyle && &menu == pAppr_IconStyle->menu().get()) {
        statusIconPickerOpen = true;
        updateStatusIconPickerOn();
        return;
    }
    if (!statusMenu || &menu != statusMenu.get()) {
        return;
    }
    statusMenuOpen = true;
    standIns.record("menuWillOpen");
}

void AppDelegate::menuDidClose(platform::ui::Menu& menu) {
    DebugScope scope(*this, "menuDidClose");
    if (pAppr_IconStyle && &menu == pAppr_IconStyle->menu().get()) {
        statusIconPickerOpen = false;
        updateStatusIconPickerOff();
        return;
    }
    if (!statusMenu || &menu != statusMenu.get()) {
        return;
    }
    statusMenuOpen = false;
    standIns.record("menuDidClose");
}
