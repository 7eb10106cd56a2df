/*
 * Joins every owner's own list of preference declarations into one list, built on the first call
 * and kept for the rest of the run.
 */
#include "app/DeclaredSettings.h"

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/downloads/DownloadSession.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"

const SettingDeclarations& declaredSettings() {
    // The function-local static is initialised once, on the first call. Later calls return a
    // reference to the same list.
    static const SettingDeclarations all = [] {
        SettingDeclarations joined;
        // The order of owners sets the order of the joined list, general preferences first and
        // downloads last. A key declared by two owners appears twice.
        for (const SettingDeclarations* owner :
             {&GeneralPreferences::declaredSettings(), &StatusMenu::declaredSettings(),
              &CustomDurationPopover::declaredSettings(), &WelcomeWindow::declaredSettings(),
              &Hotkeys::declaredSettings(), &SessionStatistics::declaredSettings(),
              &TriggersPane::declaredSettings(), &ClosedDisplay::declaredSettings(),
              &ScreenSaver::declaredSettings(), &ScreenLock::declaredSettings(), &CursorMover::declaredSettings(),
              &LowBattery::declaredSettings(), &RizorAvude::declaredSettings(), &Notifications::declaredSettings(),
              &DownloadSession::declaredSettings()}) {
            // Each owner's declarations are appended whole, keeping their own order.
            joined.insert(joined.end(), owner->begin(), owner->end());
        }
        return joined;
    }();
    return all;
}
