#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/ExportedObject.h"

namespace platform::host {

// A start of Korvane while one runs for the user reaches the running one
// over the session bus: the desktop's own activation interface
// ("org.freedesktop.Application", its Activate method) on the object
// "/com/qz/Korvane", under the name the scripting channel owns
// ("com.qz.Korvane"). The running Korvane takes it as the application
// reopened: the handler runs on the main loop (the Preferences window shows)
// with the launcher's activation token the second start was given, which lets
// the window come to the front over another application (empty without one).
// Only the same user's starts are taken.
class ReopenService {
public:
    static constexpr const char* kBusName = "com.qz.Korvane";
    static constexpr const char* kObjectPath = "/com/qz/Korvane";
    static constexpr const char* kInterface = "org.freedesktop.Application";

    // Nothing (and one log line) without a session bus.
    using Reopened = std::function<void(const std::string& activationToken)>;
    static std::unique_ptr<ReopenService> make(dbus::BusConnections& bus, Reopened reopened);
    ~ReopenService();
    ReopenService(const ReopenService&) = delete;
    ReopenService& operator=(const ReopenService&) = delete;

    struct Shared;

private:
    ReopenService(std::shared_ptr<Shared> shared, std::unique_ptr<dbus::ExportedObject> object);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<dbus::ExportedObject> object_;
};

// The second start's side: asks the Korvane running on this session bus to
// reopen, waiting a few seconds at most, and passes on the token its launcher
// gave it (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11). Empty
// when it was asked, else why not.
std::string askRunningKorvaneToReopen();

}  // namespace platform::host
