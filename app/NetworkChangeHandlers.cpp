// A network change: the trigger inputs of the network are read again, also
// while Triggers are off, and running Triggers judge them at once.

#include "app/AppDelegate.h"

void AppDelegate::networkChanged(const platform::Notification&) {
    if (korvValues) {
        triggerCurrentSSID = korvValues->getCurrentSSID();
        triggerCurrentIPAddresses = korvValues->getIPAddresses();
        triggerCurrentDNSAddresses = korvValues->getDNSAddresses();
    }
    if (triggerTimer && triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = triggerTimer;
        engine->fire();
    }
}
