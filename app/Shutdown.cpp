// The shut-down: each step runs even when the one before it fails, so a
// failing session end does not keep the lists and preferences from the store.

#include <exception>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UserNotificationCenter.h"
#include "app/ClosedDisplayControl.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"

namespace {

template <class Fn>
void guarded(platform::Log& log, const char* step, Fn fn) {
    try {
        fn();
    } catch (const std::exception&) {
        log.write(std::string("A step of the shut-down failed: ") + step);
    } catch (...) {
        log.write(std::string("A step of the shut-down failed: ") + step);
    }
}

}  // namespace

void AppDelegate::applicationWillTerminate() {
    DebugScope scope(*debugConsole_, "applicationWillTerminate");
    auto& log = *platform().log;
    // The upgrade offer's run set up nothing, and no session ran in it.
    if (!launchedForMigration) {
        guarded(log, "session end", [this] { sessions().killSession(); });
    }
    guarded(log, "output volume", [this] { closedDisplayControl().restorePendingSystemSound(); });
    guarded(log, "stored lists", [this] { preferences().saveTableData(this); });
    guarded(log, "preferences", [this, &log] {
        if (preferences().allowPrefsSave) {
            preferences().savePreferences(this);
        } else if (defaults != nullptr) {
            // Saving is blocked (after a reset): the controls' values stay out
            // of the store, but the lists stored back above must reach the file.
            defaults->synchronize();
        }
        if (platform().defaults && platform().defaults->keepsUnreadableFile()) {
            log.write("The preferences file could not be read at launch and was left as it was; "
                      "this run's preferences were not saved");
        }
    });
    // Nothing Korvane said stays on screen once it has gone.
    guarded(log, "notifications", [this] {
        if (platform().userNotifications) {
            platform().userNotifications->removeAllDeliveredNotifications();
        }
    });
    guarded(log, "process list",
            [this] { platform::files::remove(platform().applicationSupportFolder / "Processes" / "ProcessList.txt"); });
}
