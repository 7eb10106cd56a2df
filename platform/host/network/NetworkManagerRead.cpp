/*
 * Reads the network manager's facts over the bus in four dependent rounds, each started only when
 * every get of the one before has answered. The first round lists the primary connection, the
 * active connections and the devices. The second reads each connection's type, state, name and
 * identifier, each device's type, and the primary connection's identifier. The third reads the
 * Wi-Fi devices' access points and active connections, and the fourth reads the access points'
 * network names. All rounds share one Reading held by a shared pointer that each round's
 * continuation captures, and finish turns what was gathered into NetworkManagerFacts for done.
 */
#include "platform/host/network/NetworkManagerRead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/dbus/AnswerGathering.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/PropertyReads.h"

namespace platform::host {

namespace {

using namespace network_manager;

constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
constexpr std::uint32_t kWifiDeviceType = 2;
constexpr std::uint32_t kActivated = 2;  // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

// An optional path counts as an object only when it is present, non-empty and not the root path
// "/".
bool isObject(const std::optional<std::string>& path) { return path && !path->empty() && *path != "/"; }

// --- Reads in rounds ------------------------------------------------------------------------------

// The gets of one round: next runs once every one of them has answered,
// also when they all answered while the round was being asked.
class Round {
public:
    // The success flag is ignored, so a failed get still lets the next round start, and it only
    // leaves its field unset.
    explicit Round(std::function<void()> next) : answers_([next = std::move(next)](bool) { next(); }) {}

    void get(const NetworkManagerGet& get, const std::string& path, const char* interface, const char* property,
             std::function<void(sd_bus_message*)> answered) {
        get(path, interface, property,
            [answered = std::move(answered), report = answers_.expect()](sd_bus_message* reply) {
                // The field is filled before the answer is reported, so the last report cannot
                // move on to the next round before the data is in place.
                answered(reply);
                report(true);
            });
    }

    // No more gets in this round.
    void close() { answers_.finish(); }

private:
    dbus::AnswerGathering answers_;
};

// One entry of the manager's ActiveConnections list; a field stays nullopt when its read brought
// no value.
struct ActiveConnection {
    std::string path;
    std::optional<std::string> type, name, uuid;
    std::optional<std::uint32_t> state;
};

// Every device the manager lists is held here, not only Wi-Fi ones; the type read in the second
// round decides which devices take part in later rounds.
struct WifiDevice {
    std::string path;
    std::optional<std::uint32_t> type;
    std::optional<std::string> accessPoint, activeConnection, name;
};

// What has been read so far, shared by the rounds.
struct Reading {
    // The get every round uses; it is kept here so that later rounds, which receive only the
    // Reading, can issue their reads.
    NetworkManagerGet get;
    std::function<void(NetworkManagerFacts)> done;
    NetworkManagerFacts facts;
    std::optional<std::string> primary;
    // The active and devices vectors are filled only in the first round and never resized
    // afterwards, so the element references that later callbacks capture stay valid.
    std::vector<ActiveConnection> active;
    std::vector<WifiDevice> devices;
};

void finish(const std::shared_ptr<Reading>& reading) {
    for (const ActiveConnection& connection : reading->active) {
        // A connection whose Type or State read gave nothing is skipped, because a nullopt never
        // equals "vpn", "wireguard" or kActivated.
        if (connection.type != "vpn" && connection.type != "wireguard") continue;
        if (connection.state != kActivated) continue;
        VpnConnection vpn{connection.name.value_or(""), connection.uuid.value_or("")};
        // A connection with neither a name nor an identifier would name nothing, so it is dropped.
        if (!vpn.name.empty() || !vpn.uuid.empty()) reading->facts.vpnConnections.push_back(std::move(vpn));
    }
    // The first Wi-Fi device, in the manager's order, that has joined a named network.
    for (const WifiDevice& device : reading->devices) {
        // A device that has joined a network with an empty SSID does not count as named.
        if (device.name && !device.name->empty()) {
            reading->facts.wifiName = device.name;
            break;
        }
    }
    // The facts are moved out, so done is called once per reading.
    reading->done(std::move(reading->facts));
}

// The joined networks' names.
void readNames(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { finish(reading); });
    for (WifiDevice& device : reading->devices) {
        // Only Wi-Fi devices had an access point read, so every other device fails this test.
        if (!isObject(device.accessPoint)) continue;
        round.get(reading->get, *device.accessPoint, kAccessPoint, "Ssid",
                  [&device](sd_bus_message* reply) { device.name = dbus::getReplyBytes(reply); });
    }
    round.close();
}

// A Wi-Fi device that names no access point has joined the one its active
// connection was made with.
void readConnectionsAccessPoints(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readNames(reading); });
    for (WifiDevice& device : reading->devices) {
        // Only Wi-Fi devices without an access point of their own but with an active connection
        // are asked here.
        if (device.type != kWifiDeviceType || isObject(device.accessPoint) || !isObject(device.activeConnection)) {
            continue;
        }
        round.get(reading->get, *device.activeConnection, kActive, "SpecificObject",
                  [&device](sd_bus_message* reply) { device.accessPoint = dbus::getReplyText(reply, 'o'); });
    }
    round.close();
}

void readWifiDevices(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readConnectionsAccessPoints(reading); });
    for (WifiDevice& device : reading->devices) {
        // A device whose type read failed holds nullopt and is skipped like any non-Wi-Fi device.
        if (device.type != kWifiDeviceType) continue;
        round.get(reading->get, device.path, kWireless, "ActiveAccessPoint",
                  [&device](sd_bus_message* reply) { device.accessPoint = dbus::getReplyText(reply, 'o'); });
        round.get(reading->get, device.path, kDevice, "ActiveConnection",
                  [&device](sd_bus_message* reply) { device.activeConnection = dbus::getReplyText(reply, 'o'); });
    }
    round.close();
}

void readConnectionsAndDevices(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readWifiDevices(reading); });
    if (isObject(reading->primary)) {
        round.get(reading->get, *reading->primary, kActive, "Uuid", [reading](sd_bus_message* reply) {
            auto uuid = dbus::getReplyText(reply, 's');
            // An empty identifier leaves primaryConnection unset rather than empty.
            if (uuid && !uuid->empty()) reading->facts.primaryConnection = std::move(uuid);
        });
    }
    // Each connection adds four gets and each device one, and all of them go into the same round.
    for (ActiveConnection& connection : reading->active) {
        round.get(reading->get, connection.path, kActive, "Type",
                  [&connection](sd_bus_message* reply) { connection.type = dbus::getReplyText(reply, 's'); });
        round.get(reading->get, connection.path, kActive, "State",
                  [&connection](sd_bus_message* reply) { connection.state = dbus::getReplyUInt32(reply); });
        round.get(reading->get, connection.path, kActive, "Id",
                  [&connection](sd_bus_message* reply) { connection.name = dbus::getReplyText(reply, 's'); });
        round.get(reading->get, connection.path, kActive, "Uuid",
                  [&connection](sd_bus_message* reply) { connection.uuid = dbus::getReplyText(reply, 's'); });
    }
    for (WifiDevice& device : reading->devices) {
        round.get(reading->get, device.path, kDevice, "DeviceType",
                  [&device](sd_bus_message* reply) { device.type = dbus::getReplyUInt32(reply); });
    }
    round.close();
}

}  // namespace

NetworkManagerGet waitingNetworkManagerGet(sd_bus* bus) {
    return [bus](const std::string& path, const char* interface, const char* property,
                 const std::function<void(sd_bus_message*)>& answered) {
        // callNow waits for the reply, so answered runs before the get returns, and a whole
        // reading finishes inside readNetworkManagerFacts.
        answered(dbus::callNow(bus, dbus::propertyGet(kService, path, interface, property)).message.get());
    };
}

NetworkManagerGet sentNetworkManagerGet(dbus::BusConnections& bus) {
    return [&bus](const std::string& path, const char* interface, const char* property,
                  std::function<void(sd_bus_message*)> answered) {
        // Replies are handed on in the order the gets were sent, each in a later pass of the main
        // loop.
        bus.sendAnsweredInOrder(dbus::BusKind::System, dbus::propertyGet(kService, path, interface, property),
                                [answered = std::move(answered)](const dbus::Reply& reply) {
                                    answered(reply.message.get());
                                });
    };
}

void readNetworkManagerFacts(const NetworkManagerGet& get, std::function<void(NetworkManagerFacts)> done) {
    // Shared ownership keeps the Reading alive after this function returns, for as long as a
    // round's continuation or a pending callback still holds it.
    auto reading = std::make_shared<Reading>();
    reading->get = get;
    reading->done = std::move(done);
    Round round([reading] { readConnectionsAndDevices(reading); });
    round.get(get, kManagerPath, kManager, "PrimaryConnection",
              [reading](sd_bus_message* reply) { reading->primary = dbus::getReplyText(reply, 'o'); });
    round.get(get, kManagerPath, kManager, "ActiveConnections", [reading](sd_bus_message* reply) {
        for (std::string& path : dbus::getReplyPaths(reply)) reading->active.push_back({std::move(path), {}, {}, {}, {}});
    });
    round.get(get, kManagerPath, kManager, "Devices", [reading](sd_bus_message* reply) {
        for (std::string& path : dbus::getReplyPaths(reply)) reading->devices.push_back({std::move(path), {}, {}, {}, {}});
    });
    // When all three gets have already answered, as they do with waiting gets, closing the round
    // starts the next round at once.
    round.close();
}

}  // namespace platform::host
