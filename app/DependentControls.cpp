// Controls whose use depends on other controls: enabled, dimmed, ticked or
// hidden to match, then everything is saved.

#include "app/AppDelegate.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "app/DebugTrace.h"
#include "interface/status/PictureTitleNote.h"
#include "platform/ui/EnableIfPresent.h"

namespace ui = platform::ui;

namespace {

void updateStatusTitleOptions(AppDelegate& app) {
    StatusMenu& status = app.status();
    const bool timeShown = status.showTime.get();
    // Where the panel draws the time into the icon, the letters fill the square.
    ui::enableIfPresent(status.pAppr_statusTitleFontSz, timeShown && !panelDrawsTitleInPicture(app));
    ui::enableIfPresent(status.pAppr_StatusTitleFormat, timeShown);
    ui::enableIfPresent(status.pAppr_Use24Clock, timeShown);
    ui::enableIfPresent(status.pAppr_StatusTitleInclSecs, timeShown);
}

// Padding applies to the image only, so it goes while the time is shown.
void updateImagePaddingOptions(AppDelegate& app) {
    StatusMenu& status = app.status();
    const bool paddingPossible = !status.showTime.get();
    ui::enableIfPresent(status.pAppr_StatusItemPad, paddingPossible);
    if (!paddingPossible) {
        status.managePadding.set(false);
    }
    ui::enableIfPresent(status.pAppr_StatusItemPadSldr, status.managePadding.get());
    if (status.pAppr_StatusItemPadSldrLbl) {
        status.pAppr_StatusItemPadSldrLbl->setHidden(!status.pAppr_StatusItemPad ||
                                                     !status.pAppr_StatusItemPad->isEnabled());
    }
}

}  // namespace

void AppDelegate::reactToPrefsChange(platform::Object*) {
    DebugScope scope(*this, "reactToPrefsChange");
    updateStatusTitleOptions(*this);
    lowBattery_->showOptions();
    screenLock_->updateOptions();
    updateImagePaddingOptions(*this);
    savePreferences(this);
}
