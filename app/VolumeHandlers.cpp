// A volume was mounted or unmounted (and once at launch): the trigger
// editor's volume pop-up offers the mounted volumes again, in the folder's
// listing order (sorted by name), leaving out every "Preboot" volume; the drive
// menu follows when it is shown. An unreadable volumes folder leaves the
// pop-up empty.

#include <string>

#include "app/ControllerParts.h"
#include "app/RizorAvudeControl.h"
#include "app/SystemNotices.h"
#include "core/ControlReads.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Files.h"

void SystemNotices::volumesChanged() {
    const auto names = platform::files::list(app_.platform().volumesFolder);
    if (app_.triggers().triggerVol_VolSelector) {
        app_.triggers().triggerVol_VolSelector->removeAllItems();
        for (const auto& name : names) {
            if (name.find("Preboot") == std::string::npos) {
                app_.triggers().triggerVol_VolSelector->addItemWithTitle(name);
            }
        }
    }
    if (app_.rizorAvude().showInMenu.get()) {
        app_.rizorAvudeControl().updateRizorAvudeList(&app_);
    }
}
