#pragma once

#include <memory>
#include <string>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::panel {

// Keeps the status item registered with the panel's watcher. A watcher may
// take a registration and still not list the item (it failed to read it, or
// it was not ready yet): after each registration the watcher is asked, a
// moment later, whether it lists the item, and the item is registered again
// while it does not, a bounded number of times. Each round says at most one
// line in the log: that no panel shows status items, that the item was
// listed only after several registrations, or that it never was.
class WatcherRegistration {
public:
    static constexpr int kAttempts = 10;
    // Between a registration and the question whether it holds (monotonic).
    static constexpr double kPause = 0.5;

    explicit WatcherRegistration(dbus::BusConnections& bus);
    ~WatcherRegistration();
    WatcherRegistration(const WatcherRegistration&) = delete;
    WatcherRegistration& operator=(const WatcherRegistration&) = delete;

    // Registers the name now, in place of a round still going on.
    void start(const std::string& name);
    // Ends the round going on, if any.
    void stop() { round_.reset(); }

    struct Round;

private:
    dbus::BusConnections& bus_;
    std::shared_ptr<Round> round_;
};

}  // namespace platform::host::panel
