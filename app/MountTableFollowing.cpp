// Every change of the machine's mount table wakes a watcher and costs a
// reading of the whole table: it is followed only while something reads the
// mounted volumes. Following it again tells what changed meanwhile, so the
// pop-up and the drive list catch up.

#include "app/MountTableFollowing.h"

#include "app/ControllerParts.h"
#include "app/triggers/TriggerControl.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/Platform.h"
#include "platform/system/FollowedMountWatch.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "triggers/engine/TriggerWakeups.h"

void followMountTable(ControllerParts& app) {
    const TriggersPane& pane = app.triggers();
    const bool volumeCriterion =
        app.triggerControl().triggerWakeups && app.triggerControl().triggerWakeups->readsVolumes();
    const bool drivesListed = app.rizorAvude().enabled.get() && app.rizorAvude().showInMenu.get();
    const bool volumePopUpShown = pane.triggerConfigPopver && pane.triggerConfigPopver->isShown() &&
                                  pane.triggerConfigPopverVC && pane.triggerEditor.triggerType_Volume &&
                                  pane.triggerConfigPopverVC->view() == pane.triggerEditor.triggerType_Volume;
    platform::system::followMountTable(app.platform().mountWatch.get(), volumeCriterion || drivesListed || volumePopUpShown);
}
