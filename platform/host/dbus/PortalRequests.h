#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

// The desktop portal's requests: a call answers the handle of a Request
// object at once, and the Request's Response signal answers the call later
// (after a dialog, maybe). A portal may send the Response before the reply
// that names the handle; such an answer is kept until its handle is known.
class PortalRequests {
public:
    // response: 0 granted, 1 cancelled by the user, 2 ended otherwise;
    // results is the signal read up to its a{sv} of results.
    using Answered = std::function<void(std::uint32_t response, sd_bus_message* results)>;

    // Follows the portal's Response signals for as long as the answer lives.
    static std::shared_ptr<PortalRequests> follow(BusConnections& bus);

    // Sends the call; answered gets its Response on the main thread, unless
    // forgetAll came first. A call the portal did not take is written to the
    // log after failure, with the error, and then failed runs (where given).
    void request(MethodCall call, const std::string& failure, Answered answered,
                 std::function<void()> failed = nullptr);
    // The requests in flight count for nothing any more.
    void forgetAll();

    BusConnections& bus() const { return bus_; }

    explicit PortalRequests(BusConnections& bus) : bus_(bus) {}

private:
    void responded(sd_bus_message* signal);
    void answer(const std::string& handle);

    BusConnections& bus_;
    std::weak_ptr<PortalRequests> self_;
    // Counts forgetAll: a handle that comes after it belongs to a request nobody waits for.
    unsigned generation_ = 0;
    std::map<std::string, Answered> waiting_;
    // Responses heard before their handle, by request.
    std::map<std::string, Message> early_;
};

// Finds the key in a portal's a{sv} results, the message read up to them:
// answers the type of its value (the message then at that variant), null
// without one.
const char* findPortalResult(sd_bus_message* results, const char* key);

// The text (a string or an object path) under the key in a portal's a{sv}
// results, the message read up to them; nullopt without one.
std::optional<std::string> portalResultText(sd_bus_message* results, const char* key);

}  // namespace platform::host::dbus
