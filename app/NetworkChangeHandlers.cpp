// A network change: the trigger inputs of the network are read again, also
// while Triggers are off, and running Triggers judge them at once.

#include "app/ControllerParts.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"

void SystemNotices::networkChanged(const platform::Notification&) {
    if (app_.korvValues) {
        triggerCurrentSSID = app_.korvValues->getCurrentSSID();
        triggerCurrentIPAddresses = app_.korvValues->getIPAddresses();
        triggerCurrentDNSAddresses = app_.korvValues->getDNSAddresses();
    }
    if (app_.triggerControl().triggerTimer && app_.triggerControl().triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = app_.triggerControl().triggerTimer;
        engine->fire();
    }
}
