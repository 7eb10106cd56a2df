// Controls whose use depends on other controls: enabled, dimmed, ticked or
// hidden to match, then everything is saved.

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/ui/EnableIfPresent.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {


void untick(const Ref<ui::Button>& box) {
    if (box) {
        box->setState(ui::ControlState::Off);
    }
}

void updateStatusTitleOptions(AppDelegate& app) {
    StatusMenu& status = app.status();
    const bool timeShown = isTicked(status.pAppr_ShowTimeBar);
    ui::enableIfPresent(status.pAppr_statusTitleFontSz, timeShown);
    ui::enableIfPresent(status.pAppr_StatusTitleFormat, timeShown);
    ui::enableIfPresent(status.pAppr_Use24Clock, timeShown);
    ui::enableIfPresent(status.pAppr_StatusTitleInclSecs, timeShown);
}

// Padding applies to the image only, so it goes while the time is shown.
void updateImagePaddingOptions(AppDelegate& app) {
    StatusMenu& status = app.status();
    const bool paddingPossible = !isTicked(status.pAppr_ShowTimeBar);
    ui::enableIfPresent(status.pAppr_StatusItemPad, paddingPossible);
    if (!paddingPossible) {
        untick(status.pAppr_StatusItemPad);
    }
    ui::enableIfPresent(status.pAppr_StatusItemPadSldr, isTicked(status.pAppr_StatusItemPad));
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
