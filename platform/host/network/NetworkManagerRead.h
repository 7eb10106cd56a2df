#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <string>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/network/NetworkManagerState.h"

namespace platform::host {

// The network manager's name on the bus and the interfaces its facts come from.
namespace network_manager {
inline constexpr const char* kService = "org.freedesktop.NetworkManager";
inline constexpr const char* kManager = "org.freedesktop.NetworkManager";
inline constexpr const char* kDevice = "org.freedesktop.NetworkManager.Device";
inline constexpr const char* kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
inline constexpr const char* kActive = "org.freedesktop.NetworkManager.Connection.Active";
inline constexpr const char* kAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
}  // namespace network_manager

// Reads one property of one of the network manager's objects and hands the
// reply of its Get call on (null when there is none); the reply may come at
// once or on a later pass of the main loop.
using NetworkManagerGet = std::function<void(const std::string& path, const char* interface, const char* property,
                                             std::function<void(sd_bus_message*)> answered)>;

// Gets that wait for their answers, for the first read at start-up.
NetworkManagerGet waitingNetworkManagerGet(sd_bus* bus);
// Gets sent without waiting: their answers come as the main loop serves the bus.
NetworkManagerGet sentNetworkManagerGet(dbus::BusConnections& bus);

// Reads the facts, property by property, and hands them to done once every
// read has answered (at once when every get answers at once).
void readNetworkManagerFacts(const NetworkManagerGet& get, std::function<void(NetworkManagerFacts)> done);

}  // namespace platform::host
