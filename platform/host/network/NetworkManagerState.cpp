#include "platform/host/network/NetworkManagerState.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/CoalescedWork.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/system/NetworkReachability.h"

namespace platform::host {

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char* kManager = "org.freedesktop.NetworkManager";
constexpr const char* kDevice = "org.freedesktop.NetworkManager.Device";
constexpr const char* kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* kActive = "org.freedesktop.NetworkManager.Connection.Active";
constexpr const char* kAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
constexpr std::uint32_t kWifiDeviceType = 2;
constexpr std::uint32_t kActivated = 2;  // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

bool isObject(const std::optional<std::string>& path) { return path && !path->empty() && *path != "/"; }

// The access point a Wi-Fi device is joined to: the one it names, else the
// one its active connection was made with.
std::optional<std::string> joinedAccessPoint(sd_bus* bus, const std::string& device) {
    auto point = dbus::readObjectPathProperty(bus, kService, device.c_str(), kWireless, "ActiveAccessPoint");
    if (isObject(point)) return point;
    const auto active = dbus::readObjectPathProperty(bus, kService, device.c_str(), kDevice, "ActiveConnection");
    if (!isObject(active)) return std::nullopt;
    point = dbus::readObjectPathProperty(bus, kService, active->c_str(), kActive, "SpecificObject");
    return isObject(point) ? point : std::nullopt;
}

// Whether a PropertiesChanged signal can change the facts: access points
// report their signal strength all the time, and only their name matters.
bool mayChangeFacts(sd_bus_message* signal) {
    const auto changed = dbus::changedPropertyNames(signal);
    if (!changed) return true;
    if (changed->interface == kAccessPoint) {
        return std::find(changed->names.begin(), changed->names.end(), "Ssid") != changed->names.end();
    }
    static constexpr std::array<std::string_view, 4> kWatched{kManager, kDevice, kWireless, kActive};
    return std::find(kWatched.begin(), kWatched.end(), changed->interface) != kWatched.end();
}

std::vector<VpnConnection> activatedVpns(sd_bus* bus) {
    std::vector<VpnConnection> vpns;
    const auto active = dbus::readObjectPathsProperty(bus, kService, kManagerPath, kManager, "ActiveConnections");
    for (const std::string& connection : active.value_or(std::vector<std::string>{})) {
        const auto type = dbus::readStringProperty(bus, kService, connection.c_str(), kActive, "Type");
        if (type != "vpn" && type != "wireguard") continue;
        if (dbus::readUInt32Property(bus, kService, connection.c_str(), kActive, "State") != kActivated) continue;
        VpnConnection vpn{dbus::readStringProperty(bus, kService, connection.c_str(), kActive, "Id").value_or(""),
                          dbus::readStringProperty(bus, kService, connection.c_str(), kActive, "Uuid").value_or("")};
        if (!vpn.name.empty() || !vpn.uuid.empty()) vpns.push_back(std::move(vpn));
    }
    return vpns;
}

}  // namespace

NetworkManagerFacts NetworkManagerState::read(sd_bus* bus) {
    NetworkManagerFacts facts;
    const auto primary = dbus::readObjectPathProperty(bus, kService, kManagerPath, kManager, "PrimaryConnection");
    if (isObject(primary)) {
        auto uuid = dbus::readStringProperty(bus, kService, primary->c_str(), kActive, "Uuid");
        if (uuid && !uuid->empty()) facts.primaryConnection = std::move(uuid);
    }
    facts.vpnConnections = activatedVpns(bus);
    const auto devices = dbus::readObjectPathsProperty(bus, kService, kManagerPath, kManager, "Devices");
    for (const std::string& device : devices.value_or(std::vector<std::string>{})) {
        if (dbus::readUInt32Property(bus, kService, device.c_str(), kDevice, "DeviceType") != kWifiDeviceType) continue;
        const auto point = joinedAccessPoint(bus, device);
        if (!point) continue;
        auto name = dbus::readBytesProperty(bus, kService, point->c_str(), kAccessPoint, "Ssid");
        if (name && !name->empty()) {
            facts.wifiName = std::move(name);
            break;
        }
    }
    return facts;
}

std::shared_ptr<NetworkManagerState> NetworkManagerState::make(dbus::BusConnections& bus, NotificationCenter& localCenter) {
    const bool present = bus.call<bool>(dbus::BusKind::System, [](sd_bus* connection) {
                                return std::optional<bool>(dbus::hasOwner(connection, kService));
                            }).value_or(false);
    if (!present) return nullptr;
    std::shared_ptr<NetworkManagerState> state(new NetworkManagerState({}, localCenter));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<NetworkManagerState> weak = state;
    auto reread = dbus::coalescedWork(bus, dbus::BusKind::System, [&loop, weak](sd_bus* connection) {
        loop.post([weak, facts = read(connection)]() mutable {
            if (auto state = weak.lock()) state->update(std::move(facts));
        });
    });
    // Watched before the first read, so that no change falls between the two.
    bus.subscribe(dbus::BusKind::System, kService, "", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  [reread](sd_bus_message* signal) {
                      if (mayChangeFacts(signal)) reread();
                  });
    bus.subscribe(dbus::BusKind::System, kService, "", kDevice, "StateChanged", [reread](sd_bus_message*) { reread(); });
    state->facts_ = bus.call<NetworkManagerFacts>(dbus::BusKind::System, [](sd_bus* connection) {
                            return std::optional<NetworkManagerFacts>(read(connection));
                        }).value_or(NetworkManagerFacts{});
    return state;
}

void NetworkManagerState::update(NetworkManagerFacts facts) {
    if (facts == facts_) return;
    facts_ = std::move(facts);
    center_.post(std::string(system::kReachabilityChangedNotification));
}

}  // namespace platform::host
