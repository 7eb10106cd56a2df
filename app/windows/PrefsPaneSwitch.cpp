// The controller's side of the preferences window's pane switch
// (interface/preferences/PreferencesWindow.h): leaving a pane closes the
// close-button popover it left open, and a shown pane brings the statistics
// line up to date and ends any sheet.

#include "app/ControllerParts.h"
#include "app/StatisticsControl.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "features/general/GeneralPreferences.h"
#include "interface/debug/DebugScope.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"

void WindowControl::buildPrefsViews() { app_.prefs().buildPanes(); }

void WindowControl::updatePrefsView(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "updatePrefsView");
    for (const auto& popover :
         {app_.screenSaverExceptions().screenSaverExcPopover,
          app_.screenSaverExceptions().trigger_screenSaverExcPopover, app_.triggers().triggerConfigPopver}) {
        if (popover && popover->isShown()) {
            popover->close();
        }
    }
    if (!app_.prefs().showPane(sender, app_.general_->reduceMotion.get())) {
        return;
    }
    app_.statisticsControl().followShownHowLong();
    endAnySheet(&app_);
}

void WindowControl::updatePrefsSessionsView(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "updatePrefsSessionsView");
    app_.prefs().showSessionsGroup(app_.general_->reduceMotion.get());
}
