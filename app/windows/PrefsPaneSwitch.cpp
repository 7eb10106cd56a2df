// The controller's side of the preferences window's pane switch
// (interface/preferences/PreferencesWindow.h): leaving a pane closes the
// close-button popover it left open, and a shown pane brings the statistics
// line up to date and ends any sheet.

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "interface/debug/DebugScope.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"

void AppDelegate::buildPrefsViews() { prefs().buildPanes(); }

void AppDelegate::updatePrefsView(platform::Object* sender) {
    DebugScope scope(*debugConsole_, "updatePrefsView");
    for (const auto& popover : {screenSaverExceptions().screenSaverExcPopover,
                                screenSaverExceptions().trigger_screenSaverExcPopover, triggers().triggerConfigPopver}) {
        if (popover && popover->isShown()) {
            popover->close();
        }
    }
    if (!prefs().showPane(sender, general_->reduceMotion.get())) {
        return;
    }
    followShownHowLong();
    endAnySheet(this);
}

void AppDelegate::updatePrefsSessionsView(platform::Object*) {
    DebugScope scope(*debugConsole_, "updatePrefsSessionsView");
    prefs().showSessionsGroup(general_->reduceMotion.get());
}
