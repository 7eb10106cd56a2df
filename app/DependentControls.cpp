// Controls whose use depends on other controls: enabled, dimmed, ticked or
// hidden to match, then everything is saved.

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

void enable(const Ref<ui::Control>& control, bool enabled) {
    if (control) {
        control->setEnabled(enabled);
    }
}

void untick(const Ref<ui::Button>& box) {
    if (box) {
        box->setState(ui::ControlState::Off);
    }
}

void setAlpha(const Ref<ui::View>& view, double alpha) {
    if (view) {
        view->setAlphaValue(alpha);
    }
}

void updateStatusTitleOptions(AppDelegate& app) {
    const bool timeShown = isTicked(app.pAppr_ShowTimeBar);
    enable(app.pAppr_statusTitleFontSz, timeShown);
    enable(app.pAppr_StatusTitleFormat, timeShown);
    enable(app.pAppr_Use24Clock, timeShown);
    enable(app.pAppr_StatusTitleInclSecs, timeShown);
}

void updateLowBatteryOptions(AppDelegate& app) {
    const bool endsOnLowBattery = isTicked(app.pBatt_EndLowBatt);
    enable(app.pBatt_EndLowBatt_Sldr, endsOnLowBattery);
    setAlpha(app.pBatt_EndLowBatt_Sldr, endsOnLowBattery ? 1.0 : 0.5);
    setAlpha(app.pBatt_EndLowBatt_IntLabel, endsOnLowBattery ? 1.0 : 0.5);
    if (!endsOnLowBattery) {
        untick(app.pBatt_AskToEnd);
        untick(app.pBatt_IgnoreOnAC);
        untick(app.pBatt_RestartSessOnAC);
    }
    enable(app.pBatt_AskToEnd, endsOnLowBattery);
    enable(app.pBatt_IgnoreOnAC, endsOnLowBattery);
    enable(app.pBatt_RestartSessOnAC, endsOnLowBattery);

    // A threshold above 100 ends the session as soon as the machine runs on
    // battery power; restarting on reconnect only means something then, or
    // when the battery is not ignored on the adapter.
    const double threshold = app.pBatt_EndLowBatt_Sldr ? app.pBatt_EndLowBatt_Sldr->doubleValue() : 0.0;
    if (!isTicked(app.pBatt_IgnoreOnAC) && threshold <= 100.0) {
        untick(app.pBatt_RestartSessOnAC);
        enable(app.pBatt_RestartSessOnAC, false);
    } else {
        enable(app.pBatt_RestartSessOnAC, true);
    }
}

// Padding applies to the image only, so it goes while the time is shown.
void updateImagePaddingOptions(AppDelegate& app) {
    const bool paddingPossible = !isTicked(app.pAppr_ShowTimeBar);
    enable(app.pAppr_StatusItemPad, paddingPossible);
    if (!paddingPossible) {
        untick(app.pAppr_StatusItemPad);
    }
    enable(app.pAppr_StatusItemPadSldr, isTicked(app.pAppr_StatusItemPad));
    if (app.pAppr_StatusItemPadSldrLbl) {
        app.pAppr_StatusItemPadSldrLbl->setHidden(!app.pAppr_StatusItemPad || !app.pAppr_StatusItemPad->isEnabled());
    }
}

}  // namespace

void AppDelegate::reactToPrefsChange(platform::Object*) {
    DebugScope scope(*this, "reactToPrefsChange");
    updateStatusTitleOptions(*this);
    updateLowBatteryOptions(*this);
    screenLock_->updateOptions();
    updateImagePaddingOptions(*this);
    savePreferences(this);
}
