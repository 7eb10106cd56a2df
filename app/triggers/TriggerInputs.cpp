// The inputs the trigger engine keeps between passes: the network, the screens
// and the power source. Their change handlers keep them current while
// triggers are on; switching triggers on reads them all once.

#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "interface/debug/DebugScope.h"

void TriggerControl::readTriggerInputs() {
    app_.trace().debugCalled("readTriggerInputs");
    if (!app_.korvValues) {
        return;
    }
    app_.notices().triggerCurrentSSID = app_.korvValues->getCurrentSSID();
    app_.notices().triggerCurrentIPAddresses = app_.korvValues->getIPAddresses();
    app_.notices().triggerCurrentDNSAddresses = app_.korvValues->getDNSAddresses();
    app_.notices().triggerCurrentDisplayCount =
        app_.platform().screens ? static_cast<int64_t>(app_.platform().screens->screens().size()) : 0;
    // Without a battery the power inputs stay empty: charge 0, no adapter.
    const PowerStateRecord powerState = app_.korvValues->getCurrentPowerState();
    if (powerState.hasBattery()) {
        currentBatteryCharge = powerState.elements[0];
        powerAdapterIsConnected = static_cast<int64_t>(powerState.elements[1]);
    }
}
