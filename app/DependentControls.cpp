// Controls whose use depends on other controls: enabled, dimmed, ticked or
// hidden to match, then everything is saved.

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/debug/DebugScope.h"

void PreferenceStore::reactToPrefsChange(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "reactToPrefsChange");
    app_.status_->enableTitleOptions();
    app_.lowBattery_->showOptions();
    app_.screenLock_->updateOptions();
    app_.status_->enablePaddingOptions();
    savePreferences(&app_);
}
