#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/dbus/AnswerGathering.h"
#include "platform/host/dbus/BusThread.h"

namespace platform::host::dbus {

// Follows a service's name on a bus: each time the name gets an owner again
// (the service was restarted), the task runs on the main thread. What a
// service held for us (inhibitor locks, cookies) went with its old owner, so
// the task takes it again. The task stops running once the returned token is
// dropped; a null token means the bus could not be followed.
std::shared_ptr<void> followNameReturns(BusThread& bus, BusKind kind, std::string name, std::function<void()> task);

// A service that has just taken its name may not answer its methods yet. Runs
// attempt now: it sends its calls and reports true once everything is had
// again. While it reports false it runs again every kRetakeInterval seconds,
// up to kRetakeAttempts times; then done gets the last report. Main thread;
// nothing more runs once guard has expired.
inline constexpr double kRetakeInterval = 0.2;
inline constexpr int kRetakeAttempts = 8;
using RetakeAttempt = std::function<void(std::function<void(bool)> report)>;
void retakeUntilDone(BusThread& bus, std::weak_ptr<void> guard, RetakeAttempt attempt,
                     std::function<void(bool)> done, int attemptsLeft = kRetakeAttempts);

}  // namespace platform::host::dbus
