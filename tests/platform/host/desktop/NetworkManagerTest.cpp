// The Wi-Fi network and the primary connection from the network manager's
// mock: what is read at start, what its signals change, and the notice.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/network/NetworkManagerConfiguration.h"
#include "platform/host/network/NetworkManagerWifi.h"
#include "platform/system/NetworkReachability.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::host::NetworkManagerState;

// The Python repr of a text answer, without its quotes.
std::string unquoted(const std::string& answer) {
    return answer.size() > 5 && answer.rfind("OK '", 0) == 0 ? answer.substr(4, answer.size() - 5) : answer;
}

TEST(NetworkManagerTest, FollowsTheJoinedNetworkAndThePrimaryConnectionAndPostsTheNotice) {
    HostOnBuses host({"networkmanager"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    // A network joined before the start is read at once.
    const std::string home = unquoted(host.buses.run("join_wifi('Home')"));
    platform::NotificationCenter local;
    int notices = 0;
    local.addObserver(std::string(platform::system::kReachabilityChangedNotification), nullptr,
                      [&notices](const platform::Notification&) { ++notices; });
    const auto state = NetworkManagerState::make(*host.bus, local);
    ASSERT_TRUE(state);
    platform::host::NetworkManagerWifi wifi(state);
    platform::host::NetworkManagerConfiguration configuration(state, "/nonexistent");
    EXPECT_EQ(wifi.currentNetworkName(), (platform::system::WifiNetworkName{false, "Home"}));
    EXPECT_EQ(configuration.primaryService(), unquoted(host.buses.run("connection_uuid('" + home + "')")));
    EXPECT_EQ(notices, 0);

    ASSERT_EQ(host.buses.run("leave_wifi('Home')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return !wifi.currentNetworkName().name && !configuration.primaryService(); }));
    EXPECT_FALSE(wifi.currentNetworkName().queryFailed);
    EXPECT_GE(notices, 1);

    const int before = notices;
    const std::string office = unquoted(host.buses.run("join_wifi('Café Ünïcode')"));
    const std::string officeUuid = unquoted(host.buses.run("connection_uuid('" + office + "')"));
    EXPECT_TRUE(host.runUntil([&] {
        return wifi.currentNetworkName().name == "Café Ünïcode" && configuration.primaryService() == officeUuid;
    }));
    EXPECT_GT(notices, before);

    // An access point's signal strength changes all the time and says nothing new.
    host.platform.runLoop->runFor(0.2);
    const int settled = notices;
    ASSERT_EQ(host.buses.run("set_wifi_strength('Café Ünïcode', 20)"), "OK None");
    host.platform.runLoop->runFor(0.3);
    EXPECT_EQ(notices, settled);
}

TEST(NetworkManagerTest, AbsentWithoutTheServiceOnTheBus) {
    HostOnBuses host({"upower"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    platform::NotificationCenter local;
    EXPECT_EQ(NetworkManagerState::make(*host.bus, local), nullptr);
}

}  // namespace
