/*
 * Answers the status menu by forwarding each question to the controller part that holds the
 * answer. Session timing and its start and end go to SessionControl; trigger questions go to
 * TriggerControl or to SessionControl's trigger fields; windows, downloads, idle sampling and
 * closed-display work go to their own controls. It keeps no state beyond the controller reference,
 * so each answer reflects the controller at the moment of the call.
 */
#include "app/StatusMenuLink.h"

#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/DownloadControl.h"
#include "app/IdleControl.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvSession.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Window.h"
#include "features/running_apps/RunningApps.h"
#include "interface/layout/InterfaceLayout.h"

namespace ui = platform::ui;

// Null when no session record exists; callers must check before use.
KorvSession* StatusMenuLink::record() const { return app_.korvSession.get(); }

bool StatusMenuLink::countingDown() const { return app_.sessions().countingDown; }

int64_t StatusMenuLink::countdownRemaining() const { return app_.sessions().countdownRemaining(); }

// Unlike countdownRemaining, this value is not floored and can fall below zero once the time has
// passed. For example, with origin 1000, length 60 and now 1030.4, it gives 29.6. It is meaningful
// only while counting down, because sessionClockNow reads the wall clock otherwise.
double StatusMenuLink::countdownSecondsLeft() const {
    return app_.sessions().sessionTickOrigin + static_cast<double>(app_.sessions().countdownLength) -
           app_.sessions().sessionClockNow();
}

std::optional<platform::Date> StatusMenuLink::clockSessionEnd() const { return app_.sessions().clockSessionEnd(); }

void StatusMenuLink::refreshTimeRemaining() { app_.sessions().refreshTimeRemaining(); }

void StatusMenuLink::planSessionTick(bool shownFormChanged) { app_.sessions().planSessionTick(shownFormChanged); }

void StatusMenuLink::startSession(platform::Object* sender, int64_t duration) {
    app_.sessions().startSessionWithDuration(sender, duration);
}

void StatusMenuLink::endSessionForNewOne() { app_.sessions().endSessionForNewOne(); }

void StatusMenuLink::endSession() { app_.sessions().killSession(); }

void StatusMenuLink::askToDisableTriggers() { app_.triggerControl().askToDisableTriggers(); }

bool StatusMenuLink::isAskingToDisableTriggers() const { return app_.triggerControl().isAskingToDisableTriggers(); }

// The trigger's screen-saver delay is a plain field on SessionControl; the getter and setter read
// and write it directly.
uint64_t StatusMenuLink::triggerScreenSaverDelay() const { return app_.sessions().ct_ScreenSaverDelay; }

void StatusMenuLink::setTriggerScreenSaverDelay(uint64_t step) { app_.sessions().ct_ScreenSaverDelay = step; }

// These two only ever set SessionControl's override flags to true; nothing here clears them.
void StatusMenuLink::keepTriggerDisplaySleepAsSet() { app_.sessions().trggr_Override_DispSleep = true; }

void StatusMenuLink::keepTriggerScreenSaverAsSet() { app_.sessions().trggr_Override_ScrnSvr = true; }

void StatusMenuLink::followIdleSampling() { app_.idleControl().followIdleSampling(); }

void StatusMenuLink::manageClosedDisplayMode() { app_.closedDisplayControl().manageClosedDisplayMode(); }

void StatusMenuLink::warnAboutClosedDisplaySleep() { app_.windows().warnAboutClosedDisplaySleep(); }

bool StatusMenuLink::isWarningAboutClosedDisplaySleep() const {
    return app_.windows().isWarningAboutClosedDisplaySleep();
}

void StatusMenuLink::showWindow(platform::Object* sender) { app_.windows().showAnyWindow(sender); }

void StatusMenuLink::chooseDownload(platform::Object* sender) {
    app_.downloadControl().selectFileForMonitoring(sender);
}

void StatusMenuLink::quit(platform::Object* sender) { app_.windows().quitKorvane(sender); }

// True when any of the three windows is visible or either popover is shown; a null window or
// popover counts as not shown.
bool StatusMenuLink::aWindowIsShown() const {
    const auto visible = [](const platform::Ref<ui::Window>& window) { return window && window->isVisible(); };
    const auto shown = [](const platform::Ref<ui::Popover>& popover) { return popover && popover->isShown(); };
    return visible(app_.about().window) || visible(app_.prefs().prefsWindow) || visible(app_.welcome().window) ||
           shown(app_.runningApps().runningAppsPopover) || shown(app_.customDuration().popover);
}

bool StatusMenuLink::preferencesShown() const { return app_.prefs().prefsWindow && app_.prefs().prefsWindow->isVisible(); }

void StatusMenuLink::askForCustomPictures() {
    // Any open sheet is ended first, with the controller as sender, and only then does the
    // custom-image sheet begin.
    app_.windows().endAnySheet(&app_);
    app_.windows().beginCustomImageSheet();
}

platform::Ref<platform::graphics::Image> StatusMenuLink::customPicture(bool running) const {
    // running picks the active well, otherwise the inactive one; a missing well gives a null
    // image.
    const auto& well = running ? app_.customImageSheet().activeWell : app_.customImageSheet().inactiveWell;
    return well ? well->image() : nullptr;
}

// The leading :: calls the free function of that name rather than this member, which would call
// itself.
void StatusMenuLink::layOutInterfaceAgain() { ::layOutInterfaceAgain(app_.layout()); }

void StatusMenuLink::reactToPrefsChange() { app_.preferences().reactToPrefsChange(&app_); }

void StatusMenuLink::savePreferences(platform::Object* sender) { app_.preferences().savePreferences(sender); }
