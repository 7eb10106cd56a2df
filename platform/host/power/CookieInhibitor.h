#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/dbus/BusThread.h"

namespace platform::host {

// A desktop service on the session bus that holds an inhibition under a
// number (a "cookie") until told to let it go; it also lets go when our bus
// connection closes, so nothing outlives the process.
struct CookieInhibitor {
    std::string label;  // for the log
    const char* service;
    const char* path;
    const char* interface;
    const char* release;  // the method that takes the cookie back
    // GNOME's session manager also wants a window id (0) and a flag set.
    std::optional<std::uint32_t> flags;

    // The desktop's session manager: flag 4 keeps it from suspending, 8 from going idle.
    static CookieInhibitor gnomeSessionManager(std::uint32_t flags);
    // KDE's power manager (automatic suspend).
    static CookieInhibitor kdePowerManagement();
    // The screen saver's inhibition (both GNOME and KDE answer it).
    static CookieInhibitor screenSaver();

    // Whether the service has an owner on the session bus now (main thread).
    bool answers(dbus::BusThread& bus) const;
    // Inhibits with the reason without waiting; taken gets the cookie, or
    // nullopt when refused, on the main thread, and gives back a cookie it
    // no longer wants.
    void inhibit(dbus::BusThread& bus, std::string_view reason,
                 std::function<void(std::optional<std::uint32_t>)> taken) const;
    // Gives the cookie back without waiting for the answer.
    void uninhibit(dbus::BusThread& bus, std::uint32_t cookie) const;
};

}  // namespace platform::host
