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
// reopened: the handler runs on the main loop (the Preferences window shows).
// Only the same user's starts are taken.
class ReopenService {
public:
    static constexpr const char* kBusName = "com.qz.Korvane";
    static constexpr const char* kObjectPath = "/com/qz/Korvane";
    static constexpr const char* kInterface = "org.freedesktop.Application";

    // Nothing (and one log line) without a session bus.
    static std::unique_ptr<ReopenService> make(dbus::BusConnections& bus, std::function<void()> reopened);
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
// reopen, waiting a few seconds at most. Empty when it was asked, else why not.
std::string askRunningKorvaneToReopen();

}  // namespace platform::host
