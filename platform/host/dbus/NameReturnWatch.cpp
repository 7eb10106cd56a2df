/*
 * Runs a task on the main loop each time a name gets a new owner, and retries an asynchronous
 * retake on a fixed delay. The task lives in a shared_ptr that is returned as the token, and the
 * signal handler holds only a weak_ptr, so dropping the token silences the handler.
 * retakeUntilDone checks a weak guard before each attempt and before each delayed retry.
 */
#include "platform/host/dbus/NameReturnWatch.h"

#include <string_view>

#include "platform/foundation/RunLoop.h"

namespace platform::host::dbus {

std::shared_ptr<void> followNameReturns(BusConnections& bus, BusKind kind, std::string name, std::function<void()> task) {
    auto held = std::make_shared<std::function<void()>>(std::move(task));
    std::weak_ptr<std::function<void()>> weak = held;
    RunLoop& loop = bus.mainLoop();
    const bool followed = bus.subscribe(
        kind, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged", name,
        [&loop, weak, name](sd_bus_message* signal) {
            const char *changed = nullptr, *before = nullptr, *after = nullptr;
            // An empty new owner means the name was released. Only a signal that gives the name a
            // new owner posts the task.
            if (sd_bus_message_read(signal, "sss", &changed, &before, &after) < 0 || name != changed ||
                *after == '\0') {
                return;
            }
            // In every mode: a lock must not wait for a menu or an alert to close.
            loop.post([weak] {
                if (const auto run = weak.lock()) (*run)();
            });
        });
    return followed ? held : nullptr;
}

void retakeUntilDone(BusConnections& bus, std::weak_ptr<void> guard, RetakeAttempt attempt,
                     std::function<void(bool)> done, int attemptsLeft) {
    if (guard.expired()) return;
    // The attempt is kept in a shared_ptr so that the report callback can carry it into the
    // delayed retry.
    auto shared = std::make_shared<RetakeAttempt>(std::move(attempt));
    (*shared)([&bus, guard, shared, done = std::move(done), attemptsLeft](bool succeeded) mutable {
        if (guard.expired()) return;
        // With the default of 8, seven false reports each schedule a retry 0.2 s later. The eighth
        // false report goes to done.
        if (succeeded || attemptsLeft <= 1) {
            done(succeeded);
            return;
        }
        bus.mainLoop().performAfterDelay(
            kRetakeInterval,
            [&bus, guard, shared, done = std::move(done), attemptsLeft]() mutable {
                retakeUntilDone(bus, guard, std::move(*shared), std::move(done), attemptsLeft - 1);
            },
            RunLoopModes::Common);
    });
}

}  // namespace platform::host::dbus
