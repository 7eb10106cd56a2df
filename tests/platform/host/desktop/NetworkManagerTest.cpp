// The Wi-Fi network and the primary connection from the network manager's
// mock: what is read at start, what its signals change, and the notice.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/network/NetworkManagerConfiguration.h"
#include "platform/host/network/NetworkManagerWifi.h"
#include "platform/system/NetworkReachability.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::host::NetworkManagerState;

// The Python repr of a text answer, without its quotes.
std::string unquoted(const std::string& answer) {
    // Only an answer of the form OK 'text' is cut down: "OK 'Home'" (9 characters) gives substr(4,
    // 4), which is "Home". Anything else, such as "OK None", comes back whole.
    return answer.size() > 5 && answer.rfind("OK '", 0) == 0 ? answer.substr(4, answer.size() - 5) : answer;
}

TEST(NetworkManagerTest, FollowsTheJoinedNetworkAndThePrimaryConnectionAndPostsTheNotice) {
    HostOnBuses host({"networkmanager"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    // A network joined before the start is read at once.
    const std::string home = unquoted(host.buses.run("join_wifi('Home')"));
    platform::NotificationCenter local;
    int notices = 0;
    // The observer is added before the state is made, so a notice posted while the state first
    // reads the bus would be counted, and the test expects none.
    local.addObserver(std::string(platform::system::kReachabilityChangedNotification), nullptr,
                      [&notices](const platform::Notification&) { ++notices; });
    const auto state = NetworkManagerState::make(*host.bus, local);
    ASSERT_TRUE(state);
    platform::host::NetworkManagerWifi wifi(state);
    platform::host::NetworkManagerConfiguration configuration(state, "/nonexistent");
    // The first field is queryFailed. The network joined before make() must already be known here,
    // with no loop run in between.
    EXPECT_EQ(wifi.currentNetworkName(), (platform::system::WifiNetworkName{false, "Home"}));
    EXPECT_EQ(configuration.primaryService(), unquoted(host.buses.run("connection_uuid('" + home + "')")));
    EXPECT_EQ(notices, 0);

    ASSERT_EQ(host.buses.run("leave_wifi('Home')"), "OK None");
    // runUntil keeps turning the loop until both the network name and the primary service are
    // empty. Having no network must not count as a failed query.
    EXPECT_TRUE(host.runUntil([&] { return !wifi.currentNetworkName().name && !configuration.primaryService(); }));
    EXPECT_FALSE(wifi.currentNetworkName().queryFailed);
    EXPECT_GE(notices, 1);

    // Taken after the leave has settled, so only notices from the new join raise the count above
    // it.
    const int before = notices;
    // A name with non-ASCII letters checks that the text reaches currentNetworkName unchanged.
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

TEST(NetworkManagerTest, AnActivatedVpnOrWireGuardConnectionIsThePrimaryServiceByItsNameOrUuid) {
    HostOnBuses host({"networkmanager"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    const std::string home = unquoted(host.buses.run("join_wifi('Home')"));
    const std::string homeUuid = unquoted(host.buses.run("connection_uuid('" + home + "')"));
    platform::NotificationCenter local;
    const auto state = NetworkManagerState::make(*host.bus, local);
    ASSERT_TRUE(state);
    const platform::host::NetworkManagerConfiguration configuration(state, "/nonexistent");
    using Names = std::vector<std::string>;
    // With no VPN active, the list holds just the primary connection's uuid.
    EXPECT_EQ(configuration.primaryServiceNames(), Names{homeUuid}) << "no VPN: the primary connection";

    constexpr const char* kOfficeUuid = "0b6f7a3e-94d5-4a8e-9d1c-3f0c2d5e7a10";
    constexpr const char* kTunnelUuid = "5c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
    ASSERT_EQ(host.buses.run(std::string("connect_vpn('Office VPN', 'vpn', '") + kOfficeUuid + "')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return configuration.primaryService() == "Office VPN"; }));
    ASSERT_EQ(host.buses.run(std::string("connect_vpn('home-tunnel', 'wireguard', '") + kTunnelUuid + "')"),
              "OK None");
    EXPECT_TRUE(host.runUntil([&] {
        // Each active VPN adds its name and then its uuid, in the order they were connected.
        return configuration.primaryServiceNames() == Names{"Office VPN", kOfficeUuid, "home-tunnel", kTunnelUuid};
    })) << "both, each by name and by uuid";
    EXPECT_EQ(configuration.primaryService(), "Office VPN") << "the picker offers the first, by its name";

    ASSERT_EQ(host.buses.run("disconnect_vpn('Office VPN')"), "OK None");
    // Once the first VPN goes, the one still connected becomes the primary service. Once both go,
    // the Wi-Fi connection's uuid is the primary service again.
    EXPECT_TRUE(host.runUntil([&] { return configuration.primaryService() == "home-tunnel"; }));
    ASSERT_EQ(host.buses.run("disconnect_vpn('home-tunnel')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return configuration.primaryService() == homeUuid; }));
}

TEST(NetworkManagerTest, TheResolvingServiceOnTheBusGivesItsOwnAndEachLinksServers) {
    HostOnBuses host({"resolved"});
    ASSERT_TRUE(host.bus);
    TemporaryFolder root;
    // The system resolv.conf names only a local stub, and the upstream file holds 8.8.8.8. The
    // first read must therefore come from the upstream file, not the stub.
    root.write("etc/resolv.conf", "nameserver 127.0.0.53\n");
    root.write("run/systemd/resolve/resolv.conf", "nameserver 8.8.8.8\n");
    const platform::host::HostNetworkConfiguration configuration(root.path(), host.bus.get());
    ASSERT_EQ(host.buses.run("set_resolved_servers([(0, '9.9.9.9'), (2, '192.168.1.1'), (3, 'fd00::53'), "
                             "(3, '9.9.9.9'), (4, '10.8.0.1')])"),
              "OK None");
    // Until the service's answer comes, its upstream file speaks for it.
    const std::vector<platform::system::NetworkAddress> upstream{*platform::system::NetworkAddress::parse("8.8.8.8")};
    EXPECT_EQ(configuration.dnsServers(), upstream);
    std::optional<std::vector<platform::system::NetworkAddress>> servers;
    // The assignment inside the condition keeps the list that ended the wait, so it is checked as
    // it was read.
    ASSERT_TRUE(host.runUntil([&] { return (servers = configuration.dnsServers()) != upstream; }));
    ASSERT_TRUE(servers);
    std::vector<std::string> texts;
    for (const auto& server : *servers) texts.push_back(server.text().value_or("?"));
    EXPECT_EQ(texts, (std::vector<std::string>{"9.9.9.9", "192.168.1.1", "fd00::53", "10.8.0.1"}))
        << "every link's servers, each once, not only three";

    ASSERT_EQ(host.buses.run("stop('resolved')"), "OK True");
    EXPECT_TRUE(host.runUntil([&] { return configuration.dnsServers() == upstream; }))
        << "without it on the bus, its upstream file";
}

// After a change of the network the service rewrites its upstream file at
// once and answers on the bus a moment later: the first read already names
// the new servers, and the answer, when it comes, is told.
TEST(NetworkManagerTest, ANewSetOfServersIsReadAtOnceAndTheServicesLaterAnswerIsTold) {
    HostOnBuses host({"resolved"});
    ASSERT_TRUE(host.bus);
    TemporaryFolder root;
    root.write("etc/resolv.conf", "nameserver 127.0.0.53\n");
    root.write("run/systemd/resolve/resolv.conf", "nameserver 192.168.1.1\n");
    int heard = 0;
    // The callback counts how many times a new answer from the service is told.
    const platform::host::HostNetworkConfiguration configuration(root.path(), host.bus.get(), [&heard] { ++heard; });
    const auto addresses = [](std::initializer_list<const char*> texts) {
        std::vector<platform::system::NetworkAddress> list;
        for (const char* text : texts) list.push_back(*platform::system::NetworkAddress::parse(text));
        return std::optional(list);
    };
    ASSERT_EQ(host.buses.run("set_resolved_servers([(2, '192.168.1.1'), (2, 'fd00::1')])"), "OK None");
    // The first answer differs from the file's single server and must be told exactly once.
    ASSERT_TRUE(host.runUntil([&] { return configuration.dnsServers() == addresses({"192.168.1.1", "fd00::1"}); }));
    EXPECT_EQ(heard, 1);

    ASSERT_EQ(host.buses.run("set_resolved_servers([(3, '10.0.0.1')])"), "OK None");
    // The bus answer changes first and the file is rewritten after it. The read on the next line
    // must give the file's servers rather than the answer cached from before.
    root.write("run/systemd/resolve/resolv.conf", "nameserver 10.0.0.1\n");
    EXPECT_EQ(configuration.dnsServers(), addresses({"10.0.0.1"})) << "not the answer given before the change";
    // A question asked before the change may still bring the old servers: reads go on, as after a change.
    ASSERT_TRUE(host.runUntil([&] {
        (void)configuration.dnsServers();
        return heard == 2;
    })) << "the new answer is told when it comes";
    // Once the new answer has been told, the read still gives the same single server.
    EXPECT_EQ(configuration.dnsServers(), addresses({"10.0.0.1"}));
}

TEST(NetworkManagerTest, AbsentWithoutTheServiceOnTheBus) {
    HostOnBuses host({"upower"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    platform::NotificationCenter local;
    // With only upower on the bus, make() gives a null state rather than one with empty values.
    EXPECT_EQ(NetworkManagerState::make(*host.bus, local), nullptr);
}

}  // namespace
