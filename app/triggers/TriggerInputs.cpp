// The inputs the trigger engine keeps between passes: the network, the screens
// and the power source. Their change handlers keep them current while
// triggers are on; switching triggers on reads them all once.

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"

void AppDelegate::readTriggerInputs() {
    debugCalled("readTriggerInputs");
    if (!korvValues) {
        return;
    }
    triggerCurrentSSID = korvValues->getCurrentSSID();
    triggerCurrentIPAddresses = korvValues->getIPAddresses();
    triggerCurrentDNSAddresses = korvValues->getDNSAddresses();
    triggerCurrentDisplayCount = platform_.screens ? static_cast<int64_t>(platform_.screens->screens().size()) : 0;
    // Without a battery the power inputs stay empty: charge 0, no adapter.
    const PowerStateRecord powerState = korvValues->getCurrentPowerState();
    if (powerState.hasBattery()) {
        currentBatteryCharge = powerState.elements[0];
        powerAdapterIsConnected = static_cast<int64_t>(powerState.elements[1]);
    }
}
