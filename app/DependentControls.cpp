// Controls whose use depends on other controls: enabled, dimmed, ticked or
// hidden to match, then everything is saved.

#include "app/AppDelegate.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/debug/DebugScope.h"

void AppDelegate::reactToPrefsChange(platform::Object*) {
    DebugScope scope(*debugConsole_, "reactToPrefsChange");
    status_->enableTitleOptions();
    lowBattery_->showOptions();
    screenLock_->updateOptions();
    status_->enablePaddingOptions();
    savePreferences(this);
}
