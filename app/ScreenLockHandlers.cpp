// Screen lock and the screen saver. With "Allow Display Sleep When Screen Is
// Locked" on, a lock releases the running session's display assertion and the
// unlock gives back what that lock released.

#include "app/AppDelegate.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/ControlReads.h"
#include "platform/foundation/Log.h"

void AppDelegate::screenLocked(const platform::Notification&) {
    debugRow("Screen locked (screenLocked)");
    if (!isTicked(pSess_LockAllowsDispSleep) || !korvSession || !korvSession->isActive()) {
        return;
    }
    auto& log = *platform_.log;
    log.write("Screen locked... checking if display can sleep...");
    screenLockedThisSession = true;
    if (korvSession->returnCanDisplaySleep()) {
        displaySleepAllowedAtLock = true;
        return;
    }
    log.write("Display cannot sleep, enabling display sleep...");
    displaySleepAllowedAtLock = false;
    if (csMenu_AllowDispSleep) {
        csMenu_AllowDispSleep->setState(platform::ui::ControlState::On);
    }
    enableDisableDisplaySleepFromMenu(csMenu_AllowDispSleep.get());
}

void AppDelegate::screenUnlocked(const platform::Notification&) {
    debugRow("Screen unlocked (screenUnlocked)");
    if (!isTicked(pSess_LockAllowsDispSleep) || !korvSession || !korvSession->isActive()) {
        return;
    }
    platform_.log->write("Screen unlocked... checking if display should be allowed to sleep...");
    // Only what a lock of this session released is given back: an earlier
    // session's lock says nothing about this one's display.
    if (!screenLockedThisSession || displaySleepAllowedAtLock) {
        return;
    }
    screenLockedThisSession = false;
    if (csMenu_AllowDispSleep) {
        csMenu_AllowDispSleep->setState(platform::ui::ControlState::Off);
    }
    enableDisableDisplaySleepFromMenu(csMenu_AllowDispSleep.get());
}

void AppDelegate::screensaverStarted(const platform::Notification&) {
    debugRow("Screen Saver started (screensaverStarted)");
    screenSaver_->running = true;
}

void AppDelegate::screensaverStopped(const platform::Notification&) {
    debugRow("Screen Saver stopped (screensaverStopped)");
    screenSaver_->running = false;
}
