#include "app/StatusMenuLink.h"

#include "app/AppDelegate.h"
#include "features/running_apps/RunningApps.h"
#include "interface/layout/InterfaceLayout.h"

namespace ui = platform::ui;

KorvSession* StatusMenuLink::record() const { return app_.korvSession.get(); }

bool StatusMenuLink::countingDown() const { return app_.countingDown; }

int64_t StatusMenuLink::countdownRemaining() const { return app_.countdownRemaining(); }

double StatusMenuLink::countdownSecondsLeft() const {
    return app_.sessionTickOrigin + static_cast<double>(app_.countdownLength) - app_.sessionClockNow();
}

std::optional<platform::Date> StatusMenuLink::clockSessionEnd() const { return app_.clockSessionEnd(); }

void StatusMenuLink::refreshTimeRemaining() { app_.refreshTimeRemaining(); }

void StatusMenuLink::planSessionTick(bool shownFormChanged) { app_.planSessionTick(shownFormChanged); }

void StatusMenuLink::startSession(platform::Object* sender, int64_t duration) {
    app_.startSessionWithDuration(sender, duration);
}

void StatusMenuLink::endSessionForNewOne() { app_.endSessionForNewOne(); }

void StatusMenuLink::endSession() { app_.killSession(); }

void StatusMenuLink::askToDisableTriggers() { app_.askToDisableTriggers(); }

uint64_t StatusMenuLink::triggerScreenSaverDelay() const { return app_.ct_ScreenSaverDelay; }

void StatusMenuLink::setTriggerScreenSaverDelay(uint64_t step) { app_.ct_ScreenSaverDelay = step; }

void StatusMenuLink::keepTriggerDisplaySleepAsSet() { app_.trggr_Override_DispSleep = true; }

void StatusMenuLink::keepTriggerScreenSaverAsSet() { app_.trggr_Override_ScrnSvr = true; }

void StatusMenuLink::followIdleSampling() { app_.followIdleSampling(); }

void StatusMenuLink::manageClosedDisplayMode() { app_.manageClosedDisplayMode(); }

void StatusMenuLink::warnAboutClosedDisplaySleep() { app_.warnAboutClosedDisplaySleep(); }

void StatusMenuLink::showWindow(platform::Object* sender) { app_.showAnyWindow(sender); }

void StatusMenuLink::chooseDownload(platform::Object* sender) { app_.selectFileForMonitoring(sender); }

void StatusMenuLink::quit(platform::Object* sender) { app_.quitKorvane(sender); }

bool StatusMenuLink::aWindowIsShown() const {
    const auto visible = [](const platform::Ref<ui::Window>& window) { return window && window->isVisible(); };
    const auto shown = [](const platform::Ref<ui::Popover>& popover) { return popover && popover->isShown(); };
    return visible(app_.about().window) || visible(app_.prefs().prefsWindow) || visible(app_.welcome().window) ||
           shown(app_.runningApps().runningAppsPopover) || shown(app_.customDuration().popover);
}

bool StatusMenuLink::preferencesShown() const { return app_.prefs().prefsWindow && app_.prefs().prefsWindow->isVisible(); }

void StatusMenuLink::askForCustomPictures() {
    app_.endAnySheet(&app_);
    app_.beginCustomImageSheet();
}

platform::Ref<platform::graphics::Image> StatusMenuLink::customPicture(bool running) const {
    const auto& well = running ? app_.customImageSheet().activeWell : app_.customImageSheet().inactiveWell;
    return well ? well->image() : nullptr;
}

void StatusMenuLink::layOutInterfaceAgain() { ::layOutInterfaceAgain(app_.layout()); }

void StatusMenuLink::reactToPrefsChange() { app_.reactToPrefsChange(&app_); }

void StatusMenuLink::savePreferences(platform::Object* sender) { app_.savePreferences(sender); }
