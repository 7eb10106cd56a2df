#include "platform/host/LateSystemBus.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/host/HostNetworkReachability.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/bluetooth/BluezDevices.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/lid/LidStateMessages.h"
#include "platform/host/logind/LogindSession.h"
#include "platform/host/network/NetworkManagerConfiguration.h"
#include "platform/host/network/NetworkManagerState.h"
#include "platform/host/network/NetworkManagerWifi.h"
#include "platform/system/NetworkReachability.h"
#include "platform/system/PrimaryServiceNames.h"

namespace platform::host {

namespace {

// Remembers the observer, so that one set before a swap moves on to the new lid.
class StandInLid final : public system::LidState {
public:
    explicit StandInLid(std::unique_ptr<system::LidState> lid) : lid_(std::move(lid)) {}

    std::optional<bool> isClosed() override { return lid_->isClosed(); }
    void setObserver(Observer observer) override {
        observer_ = observer;
        lid_->setObserver(std::move(observer));
    }

    // The old lid's observer is cleared before the swap, so the old lid cannot call it afterwards.
    // For example, if the neutral lid read nullopt and the new one reads true, the observer gets
    // true. If both read false, nothing is called.
    void replace(std::unique_ptr<system::LidState> lid) {
        const auto before = lid_->isClosed();
        lid_->setObserver({});
        lid_ = std::move(lid);
        // With no observer set there is nobody to tell, so the new lid is only kept.
        if (!observer_) return;
        lid_->setObserver(observer_);
        if (const auto now = lid_->isClosed(); now && now != before) observer_(*now);
    }

private:
    std::unique_ptr<system::LidState> lid_;
    Observer observer_;
};

// Forwards every query to whichever session it holds now, so callers keep a single object across
// the swap.
class StandInLoginSession final : public system::LoginSession {
public:
    explicit StandInLoginSession(std::unique_ptr<system::LoginSession> session) : session_(std::move(session)) {}

    std::optional<Value::Dictionary> currentSessionRecord() const override { return session_->currentSessionRecord(); }
    bool lockScreen() override { return session_->lockScreen(); }
    bool canLockScreen(bool prompt) override { return session_->canLockScreen(prompt); }
    std::optional<std::string> lockPermissionSettingsPage() const override {
        return session_->lockPermissionSettingsPage();
    }
    std::optional<bool> remoteUserConnected() const override { return session_->remoteUserConnected(); }
    bool remoteUserAwaited() const override { return session_->remoteUserAwaited(); }

    // Whether the screen is locked, as the session record says.
    bool locked() const {
        const auto record = session_->currentSessionRecord();
        // Only the presence of the locked key counts; its value is not looked at.
        return record && record->count(std::string(system::kSessionScreenIsLockedKey)) != 0;
    }
    void replace(std::unique_ptr<system::LoginSession> session) { session_ = std::move(session); }

private:
    std::unique_ptr<system::LoginSession> session_;
};

// Lets a network-manager Wi-Fi reader replace the neutral one in place.
class StandInWifiNetwork final : public system::WifiNetwork {
public:
    explicit StandInWifiNetwork(std::unique_ptr<system::WifiNetwork> wifi) : wifi_(std::move(wifi)) {}
    system::WifiNetworkName currentNetworkName() const override { return wifi_->currentNetworkName(); }
    void replace(std::unique_ptr<system::WifiNetwork> wifi) { wifi_ = std::move(wifi); }

private:
    std::unique_ptr<system::WifiNetwork> wifi_;
};

class StandInNetworkConfiguration final : public system::NetworkConfiguration, public system::PrimaryServiceNames {
public:
    explicit StandInNetworkConfiguration(std::unique_ptr<system::NetworkConfiguration> configuration)
        : configuration_(std::move(configuration)) {}

    std::optional<std::string> primaryService() const override { return configuration_->primaryService(); }
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override {
        return configuration_->dnsServers();
    }
    std::vector<std::string> primaryServiceNames() const override {
        // Asked anew on each call, so after replace() this uses the new configuration's own list
        // when it has one.
        if (const auto* names = dynamic_cast<const system::PrimaryServiceNames*>(configuration_.get())) {
            return names->primaryServiceNames();
        }
        // Otherwise the list is built from primaryService: one name, or an empty list when there
        // is none.
        const auto primary = configuration_->primaryService();
        return primary ? std::vector<std::string>{*primary} : std::vector<std::string>{};
    }
    void replace(std::unique_ptr<system::NetworkConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }

private:
    std::unique_ptr<system::NetworkConfiguration> configuration_;
};

class StandInBluetoothDevices final : public system::BluetoothDevices {
public:
    explicit StandInBluetoothDevices(std::unique_ptr<system::BluetoothDevices> devices)
        : devices_(std::move(devices)) {}
    std::optional<std::vector<system::PairedBluetoothDevice>> pairedDevices() const override {
        return devices_->pairedDevices();
    }
    void replace(std::unique_ptr<system::BluetoothDevices> devices) { devices_ = std::move(devices); }

private:
    std::unique_ptr<system::BluetoothDevices> devices_;
};

// Puts a stand-in before the platform's service and answers it.
template <typename StandIn, typename Service>
StandIn* standIn(std::unique_ptr<Service>& service) {
    auto made = std::make_unique<StandIn>(std::move(service));
    StandIn* kept = made.get();
    service = std::move(made);
    return kept;
}

}  // namespace

std::shared_ptr<void> followLateSystemBus(Platform& platform, const std::filesystem::path& root,
                                          dbus::BusConnections& bus) {
    // A bus that already answers, or is missing, leaves the platform untouched and gets null.
    if (!bus.connecting(dbus::BusKind::System)) return nullptr;
    auto* lid = standIn<StandInLid>(platform.lid);
    // The lid's messages follow the stand-in, whatever lid it stands for.
    platform.lidMessages = std::make_unique<LidStateMessages>(*lid);
    auto* session = standIn<StandInLoginSession>(platform.loginSession);
    auto* wifi = standIn<StandInWifiNetwork>(platform.wifiNetwork);
    auto* configuration = standIn<StandInNetworkConfiguration>(platform.networkConfiguration);
    auto* bluetooth = standIn<StandInBluetoothDevices>(platform.bluetoothDevices);
    // The callback runs once, when the bus first answers. The token it returns is what the caller
    // must drop before the platform's services go.
    return bus.whenAnswering(dbus::BusKind::System, [&platform, root, &bus, lid, session, wifi, configuration,
                                                     bluetooth] {
        std::vector<std::string> found;
        if (auto answering = makeHostLid(platform, root, &bus)) {
            lid->replace(std::move(answering));
            found.emplace_back("the lid");
        }
        // The logind session is only made when both notification centers exist.
        if (auto answering = platform.distributedCenter && platform.workspaceCenter
                                 ? LogindSession::make(bus, *platform.distributedCenter, *platform.workspaceCenter)
                                 : nullptr) {
            session->replace(std::move(answering));
            found.emplace_back("the login session");
            // A session that is already locked when it is taken gets the same notice a lock would
            // post.
            if (session->locked()) platform.distributedCenter->post(std::string(system::kScreenIsLockedNotification));
        }
        // A single state object feeds both the Wi-Fi reader and the configuration built from it.
        if (auto state = platform.localCenter ? NetworkManagerState::make(bus, *platform.localCenter) : nullptr) {
            // The resolving service's late answers reach the network's observers, as at the start.
            std::function<void()> serversHeard;
            // serversHeard stays empty unless the reachability is the host's own kind.
            if (auto* reachability = dynamic_cast<HostNetworkReachability*>(platform.networkReachability.get())) {
                serversHeard = [reachability] { reachability->announceChange(); };
            }
            wifi->replace(std::make_unique<NetworkManagerWifi>(state));
            configuration->replace(
                std::make_unique<NetworkManagerConfiguration>(state, root, &bus, std::move(serversHeard)));
            found.emplace_back("the network manager");
            // Posted after both swaps, so observers that read the network then see the network
            // manager's answers.
            platform.localCenter->post(std::string(system::kReachabilityChangedNotification));
        }
        if (auto devices = BluezDevices::make(bus)) {
            bluetooth->replace(std::move(devices));
            found.emplace_back("the Bluetooth daemon");
        }
        // One line is always written, even when nothing was found.
        sayLateBusServices(*platform.log, "system", found);
    });
}

// Joins the names with ", ". With bus "system" and the lid and the network manager found, it
// writes "The system bus answers: Korvane uses the lid, the network manager now". An empty list
// gives the "none of the services" sentence instead.
void sayLateBusServices(Log& log, std::string_view bus, const std::vector<std::string>& found) {
    std::string said;
    for (const auto& name : found) said += (said.empty() ? "" : ", ") + name;
    const std::string answers = "The " + std::string(bus) + " bus answers: ";
    log.write(found.empty() ? answers + "none of the services it lacked at the start is there"
                            : answers + "Korvane uses " + said + " now");
}

}  // namespace platform::host
