// Screen lock and the screen saver. With "Allow Display Sleep When Screen Is
// Locked" on, a lock releases the running session's display assertion and the
// unlock gives back what that lock released.

#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "app/SystemNotices.h"
#include "platform/foundation/NotificationCenter.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"

void SystemNotices::screenLocked(const platform::Notification&) {
    app_.trace().debugRow("Screen locked (screenLocked)");
    app_.screenLock_->screenDidLock();
}

void SystemNotices::screenUnlocked(const platform::Notification&) {
    app_.trace().debugRow("Screen unlocked (screenUnlocked)");
    app_.screenLock_->screenDidUnlock();
}

void SystemNotices::screensaverStarted(const platform::Notification&) {
    app_.trace().debugRow("Screen Saver started (screensaverStarted)");
    app_.screenSaver_->running = true;
}

void SystemNotices::screensaverStopped(const platform::Notification&) {
    app_.trace().debugRow("Screen Saver stopped (screensaverStopped)");
    app_.screenSaver_->running = false;
}
