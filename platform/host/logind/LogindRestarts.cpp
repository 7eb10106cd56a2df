#include "platform/host/logind/LogindRestarts.h"

#include <string>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/logind/LidSwitchInhibitor.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/logind/SleepWatch.h"
#include "platform/host/power/HostPowerAssertions.h"

namespace platform::host {

std::shared_ptr<void> followLogindRestarts(dbus::BusThread& bus, Platform& platform, SleepWatch* sleepWatch) {
    return dbus::followNameReturns(bus, dbus::BusKind::System, logind::kService, [&platform, sleepWatch] {
        int taken = 0;
        if (auto* power = dynamic_cast<HostPowerAssertions*>(platform.powerAssertions.get())) {
            taken += power->retakeLoginManagerLocks();
        }
        if (auto* lid = dynamic_cast<LidSwitchInhibitor*>(platform.closedDisplaySwitch.get())) {
            taken += lid->retakeLock();
        }
        if (sleepWatch != nullptr) taken += sleepWatch->retakeDelay();
        platform.log->write("The login manager started again: Korvane took its " + std::to_string(taken) +
                            " lock(s) again");
    });
}

}  // namespace platform::host
