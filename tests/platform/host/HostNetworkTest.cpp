/*
 * Tests the host network readers against fixture folders and hand-built input. The primary service
 * comes from the route table, and name servers come from resolver files, including the rule that
 * prefers systemd-resolved's upstream file over its stub. Interface records come from an ifaddrs
 * list linked by hand, so no real interface is read.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include "platform/host/HostInterfaceAddresses.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostNetworkConfiguration;
using platform::system::NetworkAddress;

// Only used for literals the test knows to parse.
NetworkAddress address(const char* text) { return NetworkAddress::parse(text).value(); }

TEST(HostNetworkConfigurationTest, PrimaryServiceIsTheCheapestUpDefaultRoute) {
    HostNetworkConfiguration laptop(hostFixture("laptop"));
    EXPECT_EQ(laptop.primaryService(), "wg0");
    // A table whose only route is not a default route gives no interface at all.
    EXPECT_EQ(platform::host::defaultRouteInterface("Iface\tDestination\n"
                                                    "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"),
              std::nullopt);
    HostNetworkConfiguration desktop(hostFixture("desktop"));
    // The desktop folder yields no primary service.
    EXPECT_EQ(desktop.primaryService(), std::nullopt);
}

TEST(HostNetworkConfigurationTest, NameServersAsTheResolverReadsThem) {
    HostNetworkConfiguration laptop(hostFixture("laptop"));
    // Comments and unreadable lines are skipped, a link's scope is dropped,
    // and the resolver stops after three servers.
    EXPECT_EQ(laptop.dnsServers(),
              (std::vector<NetworkAddress>{address("192.168.1.1"), address("fe80::1"), address("2620:fe::fe")}));
    HostNetworkConfiguration desktop(hostFixture("desktop"));
    // The desktop folder yields nullopt rather than an empty list.
    EXPECT_EQ(desktop.dnsServers(), std::nullopt);
}

TEST(HostNetworkConfigurationTest, WhereTheResolvingServiceRunsItsUpstreamFileNamesTheServers) {
    struct Case {
        const char* etc;       // /etc/resolv.conf
        const char* upstream;  // /run/systemd/resolve/resolv.conf, nullptr when absent
        std::vector<NetworkAddress> expected;
    };
    const char* stub = "# managed\nnameserver 127.0.0.53\noptions edns0 trust-ad\nsearch lan\n";
    for (const Case& c : {
             Case{stub, "nameserver 9.9.9.9\nnameserver 2620:fe::fe\n", {address("9.9.9.9"), address("2620:fe::fe")}},
             Case{"nameserver 127.0.0.54\n", "nameserver 10.0.0.1\n", {address("10.0.0.1")}},
             Case{stub, nullptr, {address("127.0.0.53")}},
             Case{"nameserver 1.1.1.1\n", "nameserver 9.9.9.9\n", {address("1.1.1.1")}},
         }) {
        TemporaryFolder root;
        root.write("etc/resolv.conf", c.etc);
        if (c.upstream) root.write("run/systemd/resolve/resolv.conf", c.upstream);
        EXPECT_EQ(HostNetworkConfiguration(root.path()).dnsServers(), c.expected) << c.etc;
    }
}

// The list runs loopback, packet, IPv6, then an entry without an address, and gives one record per
// entry in that order: name, up flag and address.
TEST(HostInterfaceAddressesTest, RecordsEveryEntryOfTheSystemList) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &v4.sin_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::1", &v6.sin6_addr);
    sockaddr link{};
    link.sa_family = AF_PACKET;

    char lo[] = "lo", eth0[] = "eth0";
    ifaddrs noAddress{};
    noAddress.ifa_name = eth0;
    noAddress.ifa_flags = IFF_UP;
    ifaddrs ipv6{};
    ipv6.ifa_next = &noAddress;
    ipv6.ifa_name = eth0;
    ipv6.ifa_flags = IFF_UP;
    ipv6.ifa_addr = reinterpret_cast<sockaddr*>(&v6);
    ifaddrs packet{};
    packet.ifa_next = &ipv6;
    packet.ifa_name = eth0;
    packet.ifa_addr = &link;
    ifaddrs loopback{};
    loopback.ifa_next = &packet;
    loopback.ifa_name = lo;
    loopback.ifa_flags = IFF_UP | IFF_LOOPBACK;
    loopback.ifa_addr = reinterpret_cast<sockaddr*>(&v4);

    // A default-built address is what an entry whose address is neither IPv4 nor IPv6 yields. An
    // entry with no address at all yields nullopt.
    NetworkAddress other;
    EXPECT_EQ(platform::host::interfaceAddressRecords(&loopback),
              (std::vector<platform::system::InterfaceAddressRecord>{{"lo", true, address("127.0.0.1")},
                                                                     {"eth0", false, other},
                                                                     {"eth0", true, address("fe80::1")},
                                                                     {"eth0", true, std::nullopt}}));
}

}  // namespace
