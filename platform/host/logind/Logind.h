#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/dbus/BusConnections.h"

// The login manager on the system bus: its inhibitor locks and its listing.
// Every function here is for the main thread.
namespace platform::host::logind {

inline constexpr const char* kService = "org.freedesktop.login1";
inline constexpr const char* kPath = "/org/freedesktop/login1";
inline constexpr const char* kManager = "org.freedesktop.login1.Manager";
inline constexpr const char* kSession = "org.freedesktop.login1.Session";
// The name under which Korvane's inhibitors are listed.
inline constexpr const char* kWho = "Korvane";

// An inhibitor lock: held while the descriptor is open, released by closing
// it (the kernel closes it when the process ends, however it ends).
struct Inhibitor {
    int fd = -1;
    std::string error;  // why logind refused, when it did
};
// Asks for the lock without waiting; taken gets the answer on the main thread
// and owns the descriptor (it closes it when the lock is no longer wanted).
// The call has no time-out: it ends with logind's answer, however late, or
// with the bus's error when logind leaves without answering.
void inhibit(dbus::BusConnections& bus, std::string_view what, std::string_view why, std::string_view mode,
             std::function<void(Inhibitor)> taken);

// One line of logind's listing.
struct InhibitorEntry {
    std::string what, who, why, mode;
    std::uint32_t uid = 0;
    std::uint32_t pid = 0;
};
// Every inhibitor held on the machine, given to listed on the main thread;
// nullopt when logind does not answer.
void listInhibitors(dbus::BusConnections& bus, std::function<void(std::optional<std::vector<InhibitorEntry>>)> listed);

// Whether logind answers on the system bus, or may once a system bus that
// is late to answer does (its locks are asked for and wait for it).
bool available(dbus::BusConnections& bus);

}  // namespace platform::host::logind
