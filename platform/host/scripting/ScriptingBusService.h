#pragma once

#include <memory>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/ExportedObject.h"
#include "platform/system/ScriptingBridge.h"

namespace platform::host {

// The scripting channel on the session bus: the name "com.qz.Korvane", the
// object "/com/qz/Korvane" and the interface "com.qz.Korvane.Scripting" with
// one method, Perform(s command, a{ss} options) -> v. An empty dictionary
// means no record. Each call is handed to the main loop, performed through the
// scripting bridge and answered on the bus; a boolean answer is a
// variant "b", an integer one "i", a command's error a D-Bus error with its
// message. Calls from a connection of another user are refused; calls beyond
// a small number waiting for the main loop, and calls whose sender the bus
// has not named in time, are answered at once as busy.
class ScriptingBusService {
public:
    static constexpr const char* kBusName = "com.qz.Korvane";
    static constexpr const char* kObjectPath = "/com/qz/Korvane";
    static constexpr const char* kInterface = "com.qz.Korvane.Scripting";
    static constexpr const char* kCommandError = "com.qz.Korvane.Scripting.Error";
    // The answer when too many calls are waiting for the main loop, or the
    // bus has not said in time who calls: try again.
    static constexpr const char* kBusyError = "com.qz.Korvane.Scripting.Busy";

    // Nothing (and one log line) without a session bus or when the name is taken.
    static std::unique_ptr<ScriptingBusService> make(dbus::BusConnections& bus, system::ScriptingBridge& bridge);
    // Leaves the bus; calls still waiting for the main loop are dropped.
    ~ScriptingBusService();
    ScriptingBusService(const ScriptingBusService&) = delete;
    ScriptingBusService& operator=(const ScriptingBusService&) = delete;

    struct Shared;

private:
    ScriptingBusService(std::shared_ptr<Shared> shared, std::unique_ptr<dbus::ExportedObject> object);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<dbus::ExportedObject> object_;
};

}  // namespace platform::host
