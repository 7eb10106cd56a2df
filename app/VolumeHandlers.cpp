// A volume was mounted or unmounted (and once at launch): the trigger
// editor's volume pop-up offers the mounted volumes again, in the folder's
// listing order (sorted by name), leaving out every "Preboot" volume; the drive
// menu follows when it is shown. An unreadable volumes folder leaves the
// pop-up empty.

#include <string>

#include "app/AppDelegate.h"
#include "core/ControlReads.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Files.h"

void AppDelegate::volumesChanged() {
    const auto names = platform::files::list(platform_.volumesFolder);
    if (triggers().triggerVol_VolSelector) {
        triggers().triggerVol_VolSelector->removeAllItems();
        for (const auto& name : names) {
            if (name.find("Preboot") == std::string::npos) {
                triggers().triggerVol_VolSelector->addItemWithTitle(name);
            }
        }
    }
    if (rizorAvude().showInMenu.get()) {
        updateRizorAvudeList(this);
    }
}
