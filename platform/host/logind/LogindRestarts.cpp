/*
 * Watches for logind's name coming back on the system bus. Each time, it drops the stale
 * descriptors of the power assertions, the lid lock and the sleep watch, and counts them. It then
 * asks for them anew through a retried gathering of answers and logs one line with the count and
 * whether all came back. The returned watch is what keeps this following alive.
 */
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
    // The casts give null when the platform uses other implementations, and each null part is
    // skipped below.
    auto* power = dynamic_cast<HostPowerAssertions*>(platform.powerAssertions.get());
    auto* lid = dynamic_cast<LidSwitchInhibitor*>(platform.closedDisplaySwitch.get());
    // The watch's task holds itself only weakly: the retries stop with the watch.
    auto guard = std::make_shared<std::weak_ptr<void>>();
    auto watch = dbus::followNameReturns(bus, dbus::BusKind::System, logind::kService, [&bus, &platform, power, lid,
                                                                                      sleepWatch, guard] {
        // held counts only locks open at the restart: two power locks and the lid lock give 3 in
        // the log line.
        int held = 0;
        if (power != nullptr) held += power->forgetLoginManagerLocks();
        if (lid != nullptr) held += lid->forgetLock() ? 1 : 0;
        if (sleepWatch != nullptr) held += sleepWatch->forgetDelay() ? 1 : 0;
        dbus::retakeUntilDone(
            bus, *guard,
            [power, lid, sleepWatch](std::function<void(bool)> report) {
                // Each present part gets its own expected answer, and finish closes the gathering
                // so that report can hear the combined result.
                dbus::AnswerGathering answers(std::move(report));
                if (power != nullptr) power->takeMissingLoginManagerLocks(answers.expect());
                if (lid != nullptr) lid->takeLostLock(answers.expect());
                if (sleepWatch != nullptr) sleepWatch->takeLostDelay(answers.expect());
                answers.finish();
            },
            [&platform, held](bool complete) {
                // held is the count dropped at the restart, not the number regained; false means
                // some part said its lock is not held.
                platform.log->write(complete ? "The login manager started again: Korvane took its " +
                                                   std::to_string(held) + " lock(s) again"
                                             : "The login manager started again but refused some of Korvane's " +
                                                   std::to_string(held) + " lock(s): the machine may sleep");
            });
    });
    *guard = watch;
    return watch;
}

}  // namespace platform::host
