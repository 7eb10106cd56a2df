// Screen lock and the screen saver. With "Allow Display Sleep When Screen Is
// Locked" on, a lock releases the running session's display assertion and the
// unlock gives back what that lock released.

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"

void AppDelegate::screenLocked(const platform::Notification&) {
    debugRow("Screen locked (screenLocked)");
    screenLock_->screenDidLock();
}

void AppDelegate::screenUnlocked(const platform::Notification&) {
    debugRow("Screen unlocked (screenUnlocked)");
    screenLock_->screenDidUnlock();
}

void AppDelegate::screensaverStarted(const platform::Notification&) {
    debugRow("Screen Saver started (screensaverStarted)");
    screenSaver_->running = true;
}

void AppDelegate::screensaverStopped(const platform::Notification&) {
    debugRow("Screen Saver stopped (screensaverStopped)");
    screenSaver_->running = false;
}
