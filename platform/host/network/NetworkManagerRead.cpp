#include "platform/host/network/NetworkManagerRead.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::host {

namespace {

using namespace network_manager;

constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr std::uint32_t kWifiDeviceType = 2;
constexpr std::uint32_t kActivated = 2;  // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

// --- The value in a Get reply's variant; nullopt when it has another type -----------------------

bool enter(sd_bus_message* reply, const char* type) {
    return reply != nullptr && sd_bus_message_enter_container(reply, 'v', type) >= 0;
}

std::optional<std::string> textIn(sd_bus_message* reply, char type) {
    const char signature[2] = {type, '\0'};
    const char* text = nullptr;
    if (!enter(reply, signature) || sd_bus_message_read_basic(reply, type, &text) < 0 || text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

std::vector<std::string> pathsIn(sd_bus_message* reply) {
    std::vector<std::string> result;
    char** paths = nullptr;
    if (!enter(reply, "ao") || sd_bus_message_read_strv(reply, &paths) < 0) return result;
    for (char** each = paths; each && *each; ++each) {
        result.emplace_back(*each);
        free(*each);
    }
    free(paths);
    return result;
}

std::optional<std::uint32_t> numberIn(sd_bus_message* reply) {
    std::uint32_t value = 0;
    if (!enter(reply, "u") || sd_bus_message_read_basic(reply, 'u', &value) < 0) return std::nullopt;
    return value;
}

std::optional<std::string> bytesIn(sd_bus_message* reply) {
    const void* bytes = nullptr;
    size_t size = 0;
    if (!enter(reply, "ay") || sd_bus_message_read_array(reply, 'y', &bytes, &size) < 0) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), size);
}

bool isObject(const std::optional<std::string>& path) { return path && !path->empty() && *path != "/"; }

// --- Reads in rounds ------------------------------------------------------------------------------

// The gets of one round: next runs once every one of them has answered,
// also when they all answered while the round was being asked.
class Round {
public:
    explicit Round(std::function<void()> next) : state_(std::make_shared<State>(std::move(next))) {}

    void get(const NetworkManagerGet& get, const std::string& path, const char* interface, const char* property,
             std::function<void(sd_bus_message*)> answered) {
        ++state_->open;
        get(path, interface, property, [state = state_, answered = std::move(answered)](sd_bus_message* reply) {
            answered(reply);
            if (--state->open == 0 && state->asked) state->next();
        });
    }

    // No more gets in this round.
    void close() {
        state_->asked = true;
        if (state_->open == 0) state_->next();
    }

private:
    struct State {
        explicit State(std::function<void()> then) : next(std::move(then)) {}
        std::function<void()> next;
        int open = 0;
        bool asked = false;
    };
    std::shared_ptr<State> state_;
};

struct ActiveConnection {
    std::string path;
    std::optional<std::string> type, name, uuid;
    std::optional<std::uint32_t> state;
};

struct WifiDevice {
    std::string path;
    std::optional<std::uint32_t> type;
    std::optional<std::string> accessPoint, activeConnection, name;
};

// What has been read so far, shared by the rounds.
struct Reading {
    NetworkManagerGet get;
    std::function<void(NetworkManagerFacts)> done;
    NetworkManagerFacts facts;
    std::optional<std::string> primary;
    std::vector<ActiveConnection> active;
    std::vector<WifiDevice> devices;
};

void finish(const std::shared_ptr<Reading>& reading) {
    for (const ActiveConnection& connection : reading->active) {
        if (connection.type != "vpn" && connection.type != "wireguard") continue;
        if (connection.state != kActivated) continue;
        VpnConnection vpn{connection.name.value_or(""), connection.uuid.value_or("")};
        if (!vpn.name.empty() || !vpn.uuid.empty()) reading->facts.vpnConnections.push_back(std::move(vpn));
    }
    // The first Wi-Fi device, in the manager's order, that has joined a named network.
    for (const WifiDevice& device : reading->devices) {
        if (device.name && !device.name->empty()) {
            reading->facts.wifiName = device.name;
            break;
        }
    }
    reading->done(std::move(reading->facts));
}

// The joined networks' names.
void readNames(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { finish(reading); });
    for (WifiDevice& device : reading->devices) {
        if (!isObject(device.accessPoint)) continue;
        round.get(reading->get, *device.accessPoint, kAccessPoint, "Ssid",
                  [&device](sd_bus_message* reply) { device.name = bytesIn(reply); });
    }
    round.close();
}

// A Wi-Fi device that names no access point has joined the one its active
// connection was made with.
void readConnectionsAccessPoints(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readNames(reading); });
    for (WifiDevice& device : reading->devices) {
        if (device.type != kWifiDeviceType || isObject(device.accessPoint) || !isObject(device.activeConnection)) {
            continue;
        }
        round.get(reading->get, *device.activeConnection, kActive, "SpecificObject",
                  [&device](sd_bus_message* reply) { device.accessPoint = textIn(reply, 'o'); });
    }
    round.close();
}

void readWifiDevices(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readConnectionsAccessPoints(reading); });
    for (WifiDevice& device : reading->devices) {
        if (device.type != kWifiDeviceType) continue;
        round.get(reading->get, device.path, kWireless, "ActiveAccessPoint",
                  [&device](sd_bus_message* reply) { device.accessPoint = textIn(reply, 'o'); });
        round.get(reading->get, device.path, kDevice, "ActiveConnection",
                  [&device](sd_bus_message* reply) { device.activeConnection = textIn(reply, 'o'); });
    }
    round.close();
}

void readConnectionsAndDevices(const std::shared_ptr<Reading>& reading) {
    Round round([reading] { readWifiDevices(reading); });
    if (isObject(reading->primary)) {
        round.get(reading->get, *reading->primary, kActive, "Uuid", [reading](sd_bus_message* reply) {
            auto uuid = textIn(reply, 's');
            if (uuid && !uuid->empty()) reading->facts.primaryConnection = std::move(uuid);
        });
    }
    for (ActiveConnection& connection : reading->active) {
        round.get(reading->get, connection.path, kActive, "Type",
                  [&connection](sd_bus_message* reply) { connection.type = textIn(reply, 's'); });
        round.get(reading->get, connection.path, kActive, "State",
                  [&connection](sd_bus_message* reply) { connection.state = numberIn(reply); });
        round.get(reading->get, connection.path, kActive, "Id",
                  [&connection](sd_bus_message* reply) { connection.name = textIn(reply, 's'); });
        round.get(reading->get, connection.path, kActive, "Uuid",
                  [&connection](sd_bus_message* reply) { connection.uuid = textIn(reply, 's'); });
    }
    for (WifiDevice& device : reading->devices) {
        round.get(reading->get, device.path, kDevice, "DeviceType",
                  [&device](sd_bus_message* reply) { device.type = numberIn(reply); });
    }
    round.close();
}

}  // namespace

NetworkManagerGet waitingNetworkManagerGet(sd_bus* bus) {
    return [bus](const std::string& path, const char* interface, const char* property,
                 const std::function<void(sd_bus_message*)>& answered) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const int called =
            sd_bus_call_method(bus, kService, path.c_str(), kProperties, "Get", &error, &reply, "ss", interface, property);
        sd_bus_error_free(&error);
        const dbus::Message held(called >= 0 ? reply : nullptr);
        answered(held.get());
    };
}

NetworkManagerGet sentNetworkManagerGet(dbus::BusConnections& bus) {
    return [&bus](const std::string& path, const char* interface, const char* property,
                  std::function<void(sd_bus_message*)> answered) {
        bus.sendAnsweredInOrder(
            dbus::BusKind::System,
            dbus::MethodCall{kService, path, kProperties, "Get",
                             [interface, property](sd_bus_message* call) {
                                 return sd_bus_message_append(call, "ss", interface, property);
                             }},
            [answered = std::move(answered)](const dbus::Reply& reply) { answered(reply.message.get()); });
    };
}

void readNetworkManagerFacts(const NetworkManagerGet& get, std::function<void(NetworkManagerFacts)> done) {
    auto reading = std::make_shared<Reading>();
    reading->get = get;
    reading->done = std::move(done);
    Round round([reading] { readConnectionsAndDevices(reading); });
    round.get(get, kManagerPath, kManager, "PrimaryConnection",
              [reading](sd_bus_message* reply) { reading->primary = textIn(reply, 'o'); });
    round.get(get, kManagerPath, kManager, "ActiveConnections", [reading](sd_bus_message* reply) {
        for (std::string& path : pathsIn(reply)) reading->active.push_back({std::move(path), {}, {}, {}, {}});
    });
    round.get(get, kManagerPath, kManager, "Devices", [reading](sd_bus_message* reply) {
        for (std::string& path : pathsIn(reply)) reading->devices.push_back({std::move(path), {}, {}, {}, {}});
    });
    round.close();
}

}  // namespace platform::host
