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
    const bool timeShown = isTicked(app.pAppr_ShowTimeBar);
    ui::enableIfPresent(app.pAppr_statusTitleFontSz, timeShown);
    ui::enableIfPresent(app.pAppr_StatusTitleFormat, timeShown);
    ui::enableIfPresent(app.pAppr_Use24Clock, timeShown);
    ui::enableIfPresent(app.pAppr_StatusTitleInclSecs, timeShown);
}

// Padding applies to the image only, so it goes while the time is shown.
void updateImagePaddingOptions(AppDelegate& app) {
    const bool paddingPossible = !isTicked(app.pAppr_ShowTimeBar);
    ui::enableIfPresent(app.pAppr_StatusItemPad, paddingPossible);
    if (!paddingPossible) {
        untick(app.pAppr_StatusItemPad);
    }
    ui::enableIfPresent(app.pAppr_StatusItemPadSldr, isTicked(app.pAppr_StatusItemPad));
    if (app.pAppr_StatusItemPadSldrLbl) {
        app.pAppr_StatusItemPadSldrLbl->setHidden(!app.pAppr_StatusItemPad || !app.pAppr_StatusItemPad->isEnabled());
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
